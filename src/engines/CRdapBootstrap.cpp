#include "CRdapBootstrap.h"

#include "Common/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>
#include <vector>

namespace {

constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
constexpr qint64 kStaleAfterSeconds = 7 * 24 * 3600;

struct Service
{
    QStringList keys;
    QStringList urls;   // HTTPS only, each ending in "/"
};

bool isAsnRange(const QString &key, quint64 *first, quint64 *last)
{
    const QStringList bounds = key.split(u'-');
    bool firstIsNumber = false;
    bool lastIsNumber = false;
    *first = bounds.constFirst().toULongLong(&firstIsNumber);
    *last = bounds.constLast().toULongLong(&lastIsNumber);
    return bounds.size() <= 2 && firstIsNumber && lastIsNumber && *first <= *last && *last <= 0xffffffffULL;
}

bool isValidKey(const QString &key, CRdapBootstrap::Kind kind)
{
    using Kind = CRdapBootstrap::Kind;
    if (kind == Kind::Autnum) {
        quint64 first, last;
        return isAsnRange(key, &first, &last);
    }
    if (kind == Kind::Domain)
        return !key.isEmpty() && !QUrl::toAce(key).isEmpty();
    const auto subnet = QHostAddress::parseSubnet(key);
    const auto family = kind == Kind::IPv4 ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
    return subnet.second >= 0 && subnet.first.protocol() == family;
}

// The services of a bootstrap file, or nothing when any part of it is not well formed.
std::optional<std::vector<Service>> servicesOf(const QByteArray &file, CRdapBootstrap::Kind kind)
{
    if (file.size() > kMaxFileBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file);
    const QJsonObject root = document.object();
    const QJsonValue services = root.value(QStringLiteral("services"));
    if (root.value(QStringLiteral("version")).toString() != u"1.0" || !services.isArray())
        return std::nullopt;
    std::vector<Service> out;
    for (const QJsonValue &entry : services.toArray()) {
        const QJsonArray pair = entry.toArray();
        if (pair.size() != 2 || !pair[0].isArray() || !pair[1].isArray() || pair[0].toArray().isEmpty())
            return std::nullopt;
        Service service;
        for (const QJsonValue &key : pair[0].toArray()) {
            if (!key.isString() || !isValidKey(key.toString(), kind))
                return std::nullopt;
            service.keys += key.toString().toLower();
        }
        for (const QJsonValue &url : pair[1].toArray()) {
            const QUrl parsed(url.toString(), QUrl::StrictMode);
            if (!url.isString() || !parsed.isValid() || parsed.host().isEmpty())
                return std::nullopt;
            if (parsed.scheme() == u"https")   // plain HTTP services are never asked
                service.urls += url.toString().endsWith(u'/') ? url.toString() : url.toString() + u'/';
        }
        if (pair[1].toArray().isEmpty())
            return std::nullopt;
        out.push_back(service);
    }
    return out;
}

// How closely a key holds the query: labels of a domain suffix, bits of a block, or 1
// for an AS range; -1 when it does not hold it.
int matchLength(const QString &key, const CRdapBootstrap::Query &query)
{
    using Kind = CRdapBootstrap::Kind;
    switch (query.kind) {
    case Kind::Domain: {
        const QString name = query.key.toLower();
        if (name == key || name.endsWith(u'.' + key))
            return int(key.count(u'.')) + 1;
        return -1;
    }
    case Kind::IPv4:
    case Kind::IPv6: {
        const auto subnet = QHostAddress::parseSubnet(key);
        return QHostAddress(query.key).isInSubnet(subnet) ? subnet.second : -1;
    }
    case Kind::Autnum: {
        quint64 first, last;
        const quint64 number = query.key.toULongLong();
        return isAsnRange(key, &first, &last) && number >= first && number <= last ? 1 : -1;
    }
    }
    return -1;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    return file.readAll();
}

} // namespace

std::optional<CRdapBootstrap::Query> CRdapBootstrap::queryFor(const QString &text)
{
    const QHostAddress address(text);
    if (address.protocol() == QAbstractSocket::IPv4Protocol || address.protocol() == QAbstractSocket::IPv6Protocol) {
        const QString canonical = address.toString();
        return Query{address.protocol() == QAbstractSocket::IPv4Protocol ? Kind::IPv4 : Kind::IPv6, canonical,
                     QStringLiteral("ip/") + canonical};
    }
    QString number = text.startsWith(QLatin1String("AS"), Qt::CaseInsensitive) ? text.mid(2) : text;
    bool isNumber = false;
    const quint64 asn = number.toULongLong(&isNumber);
    if (isNumber && asn <= 0xffffffffULL)
        return Query{Kind::Autnum, QString::number(asn), QStringLiteral("autnum/%1").arg(asn)};
    QString name = text.endsWith(u'.') ? text.chopped(1) : text;
    const QString ace = QString::fromLatin1(QUrl::toAce(name)).toLower();
    if (ace.isEmpty() || ace.contains(u'/') || ace.contains(u'?') || ace.contains(u'#'))
        return std::nullopt;
    return Query{Kind::Domain, ace, QStringLiteral("domain/") + ace};
}

QString CRdapBootstrap::fileName(Kind kind)
{
    switch (kind) {
    case Kind::Domain:
        return QStringLiteral("dns.json");
    case Kind::IPv4:
        return QStringLiteral("ipv4.json");
    case Kind::IPv6:
        return QStringLiteral("ipv6.json");
    case Kind::Autnum:
        return QStringLiteral("asn.json");
    }
    return {};
}

bool CRdapBootstrap::isValid(const QByteArray &file, Kind kind)
{
    return servicesOf(file, kind).has_value();
}

QString CRdapBootstrap::storedPath(Kind kind)
{
    return AppPaths::cachesFolder() + QStringLiteral("/.rdap/") + fileName(kind);
}

QByteArray CRdapBootstrap::currentFile(Kind kind)
{
    const QByteArray stored = readAll(storedPath(kind));
    if (isValid(stored, kind))
        return stored;
    return readAll(QStringLiteral(":/rdap/") + fileName(kind));
}

QStringList CRdapBootstrap::baseUrls(const QByteArray &file, const Query &query)
{
    const auto services = servicesOf(file, query.kind);
    QStringList best;
    int bestLength = -1;
    for (const Service &service : services.value_or(std::vector<Service>())) {
        for (const QString &key : service.keys) {
            const int length = matchLength(key, query);
            if (length > bestLength && !service.urls.isEmpty()) {
                bestLength = length;
                best = service.urls;
            }
        }
    }
    return best;
}

bool CRdapBootstrap::isStale(Kind kind)
{
    const QFileInfo stored(storedPath(kind));
    return !stored.exists() || stored.lastModified().secsTo(QDateTime::currentDateTime()) > kStaleAfterSeconds;
}

bool CRdapBootstrap::store(Kind kind, const QByteArray &file)
{
    if (!isValid(file, kind) || !QDir().mkpath(QFileInfo(storedPath(kind)).path()))
        return false;
    QSaveFile out(storedPath(kind));
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.commit()
        && QFileInfo(storedPath(kind)).size() == file.size();
}
