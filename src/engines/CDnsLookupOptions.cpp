#include "CDnsLookupOptions.h"

#include <QHostAddress>
#include <QStringList>
#include <arpa/nameser.h>
#include <iterator>

namespace {

struct TypeName
{
    quint16 type;
    const char *name;
};

constexpr TypeName kTypes[] = {
    {ns_t_a, "A"},     {ns_t_aaaa, "AAAA"},   {ns_t_mx, "MX"},   {ns_t_txt, "TXT"}, {ns_t_ns, "NS"},
    {ns_t_soa, "SOA"}, {ns_t_cname, "CNAME"}, {ns_t_srv, "SRV"}, {257, "CAA"},      {ns_t_ptr, "PTR"},
};

} // namespace

QList<quint16> CDnsLookupOptions::defaultTypes()
{
    return {ns_t_a, ns_t_aaaa, ns_t_mx};
}

QStringList CDnsLookupOptions::typeNames()
{
    QStringList names;
    for (const TypeName &each : kTypes)
        names += QLatin1String(each.name);
    return names;
}

std::optional<QList<quint16>> CDnsLookupOptions::parseTypes(const QString &text)
{
    QList<quint16> types;
    for (const QString &name : text.split(u',')) {
        const auto known = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName &each) {
            return name.trimmed().compare(QLatin1String(each.name), Qt::CaseInsensitive) == 0;
        });
        if (known == std::end(kTypes))
            return std::nullopt;
        if (!types.contains(known->type))
            types += known->type;
    }
    return types;
}

QString CDnsLookupOptions::typeName(quint16 type)
{
    for (const TypeName &each : kTypes) {
        if (each.type == type)
            return QLatin1String(each.name);
    }
    return QStringLiteral("TYPE%1").arg(type);
}

std::optional<QByteArray> CDnsLookupOptions::reverseName(const QString &text)
{
    const QHostAddress address(text);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 v4 = address.toIPv4Address();
        return QStringLiteral("%1.%2.%3.%4.in-addr.arpa")
            .arg(v4 & 0xff).arg((v4 >> 8) & 0xff).arg((v4 >> 16) & 0xff).arg(v4 >> 24).toLatin1();
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        QByteArray name;
        for (int index = 15; index >= 0; --index) {
            const char *digits = "0123456789abcdef";
            name += digits[v6[index] & 0xf];
            name += '.';
            name += digits[v6[index] >> 4];
            name += '.';
        }
        return name + "ip6.arpa";
    }
    return std::nullopt;
}
