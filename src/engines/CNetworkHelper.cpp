#include "CNetworkHelper.h"

#include "Common/Logging.h"

#include <arpa/inet.h>
#include <cstdio>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <vector>

namespace {

constexpr qint64 kIpv4HeaderLength = 20;
constexpr qint64 kIcmpHeaderLength = 8;

// The ifaddrs list, freed on every way out.
class InterfaceList
{
public:
    InterfaceList()
    {
        if (::getifaddrs(&m_list) != 0)
            m_list = nullptr;
    }
    ~InterfaceList()
    {
        if (m_list)
            ::freeifaddrs(m_list);
    }
    InterfaceList(const InterfaceList &) = delete;
    InterfaceList &operator=(const InterfaceList &) = delete;

    const ifaddrs *first() const { return m_list; }

private:
    ifaddrs *m_list = nullptr;
};

bool hostLookupFinds(const QByteArray &name, int family)
{
    hostent entry {};
    hostent *found = nullptr;
    int failure = 0;
    std::vector<char> buffer(1024);
    for (;;) {
        const int result = ::gethostbyname2_r(name.constData(), family, &entry, buffer.data(), buffer.size(),
                                              &found, &failure);
        if (result != ERANGE)
            return result == 0 && found != nullptr;
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

QString CNetworkHelper::IPAddressStringWithData(const QByteArray &addressData)
{
    if (addressData.isEmpty())
        return QString();
    char host[NI_MAXHOST];
    const int result = getnameinfo(reinterpret_cast<const sockaddr *>(addressData.constData()),
                                   socklen_t(addressData.size()), host, sizeof host, nullptr, 0,
                                   NI_NUMERICHOST);
    if (result != 0)
        return QString();
    return QString::fromLatin1(host);
}

QString CNetworkHelper::CanonnameStringWithHost(const QString &host)
{
    addrinfo hints {};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *results = nullptr;
    const int result = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &results);
    if (result != 0) {
        qCWarning(lcNetwork, "getaddrinfo: %s", gai_strerror(result));
        return QString();
    }
    QString name;
    if (results && results->ai_canonname)
        name = QString::fromLatin1(results->ai_canonname);
    freeaddrinfo(results);
    return name;
}

QString CNetworkHelper::hardwareAddressString(const uchar *bytes)
{
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                             bytes[4], bytes[5]);
}

namespace {

// The numeric text of an IPv4 or IPv6 socket address; null for other families.
QString numericText(const sockaddr *address)
{
    char buffer[64];
    const void *bytes = address->sa_family == AF_INET
        ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in *>(address)->sin_addr)
        : static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr);
    if ((address->sa_family != AF_INET && address->sa_family != AF_INET6)
        || !::inet_ntop(address->sa_family, bytes, buffer, sizeof buffer))
        return QString();
    return QString::fromLatin1(buffer);
}

// The interface's entries of that family, in the order enumerated.
QList<const ifaddrs *> entriesOf(const InterfaceList &list, const QString &interfaceName, int family)
{
    const QByteArray name = interfaceName.toUtf8();
    QList<const ifaddrs *> entries;
    for (const ifaddrs *entry = list.first(); entry; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == family && name == entry->ifa_name)
            entries.append(entry);
    }
    return entries;
}

// The interface's entry of that family enumerated last, or null.
const ifaddrs *lastEntry(const InterfaceList &list, const QString &interfaceName, int family)
{
    const QList<const ifaddrs *> entries = entriesOf(list, interfaceName, family);
    return entries.isEmpty() ? nullptr : entries.last();
}

} // namespace

QString CNetworkHelper::localIPAddressWithVersionNumber(int version, const QString &interfaceName)
{
    if (version != 4 && version != 6)
        return QString();
    InterfaceList list;
    const ifaddrs *entry = lastEntry(list, interfaceName, version == 4 ? AF_INET : AF_INET6);
    return entry ? numericText(entry->ifa_addr) : QString();
}

QStringList CNetworkHelper::localIPv6Addresses(const QString &interfaceName)
{
    InterfaceList list;
    QStringList addresses;
    for (const ifaddrs *entry : entriesOf(list, interfaceName, AF_INET6))
        addresses.append(numericText(entry->ifa_addr));
    return addresses;
}

std::optional<std::pair<QString, QString>> CNetworkHelper::localIPv4AddressAndNetmask(const QString &interfaceName)
{
    InterfaceList list;
    const ifaddrs *entry = lastEntry(list, interfaceName, AF_INET);
    if (!entry || !entry->ifa_netmask)
        return std::nullopt;
    return std::make_pair(numericText(entry->ifa_addr), numericText(entry->ifa_netmask));
}

QString CNetworkHelper::getLocalMacAddressWithInterface(const QString &interfaceName)
{
    const QByteArray name = interfaceName.toUtf8();
    if (::if_nametoindex(name.constData()) == 0)
        return QString();
    // Linux lists each interface's link-level address as an AF_PACKET entry.
    InterfaceList list;
    for (const ifaddrs *entry = list.first(); entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || name != entry->ifa_name)
            continue;
        const auto *link = reinterpret_cast<const sockaddr_ll *>(entry->ifa_addr);
        if (link->sll_halen == 6)
            return hardwareAddressString(link->sll_addr);
    }
    return QString();
}

QString CNetworkHelper::CanonnameStringWithData(const QByteArray &addressData)
{
    if (addressData.size() < qsizetype(sizeof(sa_family_t)))
        return QString();
    const auto *address = reinterpret_cast<const sockaddr *>(addressData.constData());
    char host[1025];
    if (getnameinfo(address, socklen_t(addressData.size()), host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
        return QString();

    addrinfo hints {};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = address->sa_family;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *results = nullptr;
    const int result = getaddrinfo(host, "0", &hints, &results);
    if (result != 0) {
        qCWarning(lcNetwork, "getaddrinfo: %s", gai_strerror(result));
        return QString();
    }
    QString name;
    for (const addrinfo *entry = results; entry; entry = entry->ai_next) {
        if (entry->ai_canonname) {
            name = QString::fromLatin1(entry->ai_canonname);
            break;
        }
    }
    freeaddrinfo(results);
    return name;
}

qint64 CNetworkHelper::icmpHeaderOffsetInPacket(const QByteArray &packet, bool isIPv6)
{
    if (isIPv6)
        return 0;
    // The version and protocol fields are not looked at: the socket only hands over ICMP.
    const qint64 length = packet.size();
    if (length < kIpv4HeaderLength + kIcmpHeaderLength)
        return kIcmpHeaderNotFound;
    const qint64 headerLength = qint64(uchar(packet[0]) & 0x0f) * 4;
    if (length < headerLength + kIcmpHeaderLength)
        return kIcmpHeaderNotFound;
    return headerLength;
}

const uchar *CNetworkHelper::icmpInPacket(const QByteArray &packet)
{
    const qint64 offset = icmpHeaderOffsetInPacket(packet, false);
    if (offset == kIcmpHeaderNotFound)
        return nullptr;
    return reinterpret_cast<const uchar *>(packet.constData()) + offset;
}

const uchar *CNetworkHelper::icmp6InPacket(const QByteArray &packet)
{
    const qint64 offset = icmpHeaderOffsetInPacket(packet, true);
    if (offset == kIcmpHeaderNotFound)
        return nullptr;
    return reinterpret_cast<const uchar *>(packet.constData()) + offset;
}

bool CNetworkHelper::checkDomainName(const QString &host)
{
    const QByteArray name = host.toUtf8();
    return hostLookupFinds(name, AF_INET) || hostLookupFinds(name, AF_INET6);
}
