#include "CMdnsProbe.h"

#include "engines/CDNSWrapper.h"
#include "engines/CDnsExchange.h"
#include "engines/CToolEvent.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <arpa/nameser.h>

namespace {

constexpr int kHeaderSize = 12;
const QString kLocalDomain = QStringLiteral(".local");
const QByteArray kServicesName = QByteArrayLiteral("_services._dns-sd._udp.local");

// The name asked in a query built by CDnsExchange: its labels after the header.
QString askedName(const QByteArray &query)
{
    QStringList labels;
    for (qsizetype at = kHeaderSize; at < query.size() && query[at] != 0; at += 1 + quint8(query[at]))
        labels.append(QString::fromLatin1(query.mid(at + 1, quint8(query[at]))));
    return labels.join(u'.');
}

// The names the PTR records of the reply's answers point to, for the asked name only.
QStringList pointers(const QByteArray &reply, const QByteArray &query)
{
    if (query.isEmpty() || !CDnsExchange::answers(reply, query))
        return {};
    QList<CToolEvent> records;
    CDNSWrapper::answerRecordsText(reinterpret_cast<const unsigned char *>(reply.constData()), int(reply.size()),
                                   {quint16(ns_t_ptr)}, &records);
    const QString owner = askedName(query);
    QStringList names;
    for (const CToolEvent &record : std::as_const(records)) {
        if (record.value(QStringLiteral("name")).toString().compare(owner, Qt::CaseInsensitive) == 0)
            names.append(record.value(QStringLiteral("value")).toString());
    }
    return names;
}

QString withoutLocalDomain(const QString &name)
{
    return name.endsWith(kLocalDomain, Qt::CaseInsensitive) ? name.chopped(kLocalDomain.size()) : name;
}

QByteArray ask(const QString &address, const QByteArray &query)
{
    if (query.isEmpty())
        return {};
    const auto answersQuery = [&query](const QByteArray &reply) { return CDnsExchange::answers(reply, query); };
    return CDnsExchange::exchangeOverUdp({QHostAddress(address), CMdnsProbe::kPort}, query,
                                         QDeadlineTimer(CMdnsProbe::kTimeoutMs), answersQuery);
}

quint16 randomId()
{
    return quint16(QRandomGenerator::global()->bounded(0x10000));
}

} // namespace

QByteArray CMdnsProbe::nameQuery(quint16 id, const QString &address)
{
    const QHostAddress parsed(address);
    if (parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    const quint32 value = parsed.toIPv4Address();
    const QString reverse = QStringLiteral("%1.%2.%3.%4.in-addr.arpa")
                                .arg(value & 0xff).arg((value >> 8) & 0xff).arg((value >> 16) & 0xff).arg(value >> 24);
    return CDnsExchange::queryMessage(id, reverse.toLatin1(), ns_t_ptr);
}

QByteArray CMdnsProbe::servicesQuery(quint16 id)
{
    return CDnsExchange::queryMessage(id, kServicesName, ns_t_ptr);
}

QString CMdnsProbe::nameInReply(const QByteArray &reply, const QByteArray &query)
{
    for (const QString &name : pointers(reply, query)) {
        const QString shown = withoutLocalDomain(name);
        if (!shown.isEmpty())
            return shown;
    }
    return QString();
}

QStringList CMdnsProbe::servicesInReply(const QByteArray &reply, const QByteArray &query)
{
    QStringList services;
    for (const QString &name : pointers(reply, query)) {
        const QString type = withoutLocalDomain(name);
        if (!type.isEmpty() && !services.contains(type, Qt::CaseInsensitive) && services.size() < kMaxServices)
            services.append(type);
    }
    return services;
}

QString CMdnsProbe::askName(const QString &address)
{
    const QByteArray query = nameQuery(randomId(), address);
    return nameInReply(ask(address, query), query);
}

QStringList CMdnsProbe::askServices(const QString &address)
{
    const QByteArray query = servicesQuery(randomId());
    return servicesInReply(ask(address, query), query);
}
