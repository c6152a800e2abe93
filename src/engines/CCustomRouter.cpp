#include "CCustomRouter.h"

#include "CNetlinkRouteSocket.h"
#include "Common/Logging.h"

#include <QStringList>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <netlink/addr.h>
#include <netlink/route/nexthop.h>
#include <netlink/route/route.h>

namespace {

// Link-level slot layout behind the length and family bytes: the interface index (two
// bytes, host order), the interface type, the three lengths, then the data.
constexpr int kLinkIndex = 0;
constexpr int kLinkNameLength = 3;
constexpr int kLinkAddressLength = 4;
constexpr int kLinkSelectorLength = 5;
constexpr int kLinkData = 6;

constexpr int kInetAddressOffset = 2;   // after the port

uint32_t inetAddressOf(const CRouteAddress &address)
{
    uint32_t value = 0;
    std::memcpy(&value, address.sa_data + kInetAddressOffset, sizeof value);
    return value;
}

// The text of a link-level address with a name, an address or a selector: the name,
// then the address bytes in hexadecimal separated by dots, after a colon when both are
// there.
QString linkText(const CRouteAddress &address)
{
    const int available = int(sizeof address.sa_data) - kLinkData;
    const int nameLength = qMin<int>(address.sa_data[kLinkNameLength], available);
    const int addressLength = qMin<int>(address.sa_data[kLinkAddressLength], available - nameLength);
    const char *data = reinterpret_cast<const char *>(address.sa_data + kLinkData);
    QString text = QString::fromLatin1(data, nameLength);
    if (addressLength > 0 && nameLength > 0)
        text += QLatin1Char(':');
    for (int i = 0; i < addressLength; ++i) {
        if (i > 0)
            text += QLatin1Char('.');
        text += QString::number(uchar(data[nameLength + i]), 16);
    }
    return text;
}

CRouteAddress addressOf(const nl_addr *address)
{
    const int family = ::nl_addr_get_family(address);
    const QByteArray bytes(static_cast<const char *>(::nl_addr_get_binary_addr(address)),
                           qsizetype(::nl_addr_get_len(address)));
    if (family == AF_INET) {
        uint32_t value = 0;
        std::memcpy(&value, bytes.constData(), qMin<size_t>(sizeof value, size_t(bytes.size())));
        return CRouteAddress::inet(value);
    }
    return CRouteAddress::raw(uint8_t(family), bytes);
}

// The kernel's route as a message: destination, gateway (a host, or the interface when
// the destination is on the link), netmask, the interface and the preferred source.
CRouteMessage messageOf(rtnl_route *route)
{
    CRouteMessage message;
    CRouteMessageHeader &header = message.header;
    header.rtm_type = ::rtnl_route_get_type(route);
    header.rtm_protocol = ::rtnl_route_get_protocol(route);
    header.rtm_scope = ::rtnl_route_get_scope(route);
    header.rtm_table = ::rtnl_route_get_table(route);
    header.rtm_flags = ::rtnl_route_get_flags(route);
    header.rtm_priority = ::rtnl_route_get_priority(route);

    CRouteAddress addressSlots[CCustomRouter::AddrSlotCount];
    auto put = [&](int index, const CRouteAddress &address) {
        addressSlots[index] = address;
        header.rtm_addrs |= 1 << index;
    };

    const uint8_t family = ::rtnl_route_get_family(route);
    if (const nl_addr *destination = ::rtnl_route_get_dst(route)) {
        header.rtm_dst_len = uint8_t(::nl_addr_get_prefixlen(destination));
        // A default route comes without a destination address: 0.0.0.0.
        put(CCustomRouter::AddrDestination, ::nl_addr_get_len(destination) > 0 ? addressOf(destination)
                                            : family == AF_INET ? CRouteAddress::inet(0)
                                                                : CRouteAddress::raw(family, QByteArray()));
    }
    if (family == AF_INET) {
        const uint32_t mask = header.rtm_dst_len == 0 ? 0 : htonl(~uint32_t(0) << (32 - header.rtm_dst_len));
        put(CCustomRouter::AddrNetmask, CRouteAddress::inet(mask));
    }
    if (rtnl_nexthop *hop = ::rtnl_route_get_nnexthops(route) > 0 ? ::rtnl_route_nexthop_n(route, 0) : nullptr) {
        const int index = ::rtnl_route_nh_get_ifindex(hop);
        header.rtm_index = uint16_t(index);
        const nl_addr *gateway = ::rtnl_route_nh_get_gateway(hop);
        if (!gateway)
            gateway = ::rtnl_route_nh_get_via(hop);
        if (gateway)
            put(CCustomRouter::AddrGateway, addressOf(gateway));
        else if (index > 0)
            put(CCustomRouter::AddrGateway, CRouteAddress::link(index));
        if (index > 0)
            put(CCustomRouter::AddrInterfaceLink, CRouteAddress::link(index));
    }
    if (const nl_addr *source = ::rtnl_route_get_pref_src(route))
        put(CCustomRouter::AddrInterfaceAddress, addressOf(source));

    int used = 0;
    for (int i = 0; i < CCustomRouter::AddrSlotCount; ++i) {
        if (header.rtm_addrs & (1 << i))
            used = i + 1;
    }
    message.addresses = QByteArray(reinterpret_cast<const char *>(addressSlots), used * qsizetype(sizeof(CRouteAddress)));
    return message;
}

} // namespace

CRouteAddress CRouteAddress::inet(uint32_t networkOrderAddress)
{
    CRouteAddress address;
    address.sa_len = sizeof(CRouteAddress);
    address.sa_family = AF_INET;
    std::memcpy(address.sa_data + kInetAddressOffset, &networkOrderAddress, sizeof networkOrderAddress);
    return address;
}

CRouteAddress CRouteAddress::link(int interfaceIndex)
{
    CRouteAddress address;
    address.sa_len = sizeof(CRouteAddress);
    address.sa_family = CCustomRouter::kLinkFamily;
    const auto index = uint16_t(interfaceIndex);
    std::memcpy(address.sa_data + kLinkIndex, &index, sizeof index);
    return address;
}

CRouteAddress CRouteAddress::raw(uint8_t family, const QByteArray &bytes)
{
    CRouteAddress address;
    const int length = qMin<int>(int(bytes.size()), int(sizeof address.sa_data));
    address.sa_len = uint8_t(2 + length);
    address.sa_family = family;
    std::memcpy(address.sa_data, bytes.constData(), size_t(length));
    return address;
}

QList<CCustomRouter> CCustomRouter::getRoutes()
{
    QList<CCustomRouter> routes;
    CNetlinkRouteSocket netlink;
    nl_cache *cache = netlink.read([](nl_sock *socket, nl_cache **result) {
        return ::rtnl_route_alloc_cache(socket, AF_UNSPEC, 0, result);
    });
    for (nl_object *object = cache ? ::nl_cache_get_first(cache) : nullptr; object;
         object = ::nl_cache_get_next(object)) {
        if (std::optional<CCustomRouter> entry = getRoute(messageOf(reinterpret_cast<rtnl_route *>(object))))
            routes.append(*entry);
    }
    qCInfo(lcNetwork, "Total routes: %u", unsigned(routes.size()));
    return routes;
}

std::optional<CCustomRouter> CCustomRouter::getRoute(const CRouteMessage &message)
{
    if (!(message.header.rtm_addrs & (1 << AddrDestination)))
        return std::nullopt;
    if (message.addresses.size() < qsizetype(sizeof(CRouteAddress))
        || reinterpret_cast<const CRouteAddress *>(message.addresses.constData())->sa_family != AF_INET)
        return std::nullopt;
    // A host route the kernel cloned for one destination is not part of the table.
    if (message.header.rtm_flags & RTM_F_CLONED)
        return std::nullopt;
    CCustomRouter entry;
    entry.initWithRtm(message);
    return entry;
}

void CCustomRouter::initWithRtm(const CRouteMessage &message)
{
    m_rtm = message.header;
    for (int i = 0; i < AddrSlotCount; ++i) {
        const qsizetype offset = i * qsizetype(sizeof(CRouteAddress));
        CRouteAddress address;
        if (offset + qsizetype(sizeof address) <= message.addresses.size())
            std::memcpy(&address, message.addresses.constData() + offset, sizeof address);
        setAddr(address, i);
    }
}

void CCustomRouter::setAddr(const CRouteAddress &address, int index)
{
    if (index < 0 || index >= AddrSlotCount)
        return;
    m_addrs[index] = address;
}

bool CCustomRouter::isDefaultRoute() const
{
    return (m_rtm.rtm_addrs & (1 << AddrDestination)) && m_addrs[AddrDestination].sa_family == AF_INET
        && inetAddressOf(m_addrs[AddrDestination]) == 0;
}

QString CCustomRouter::getGateway() const
{
    return getAddrStringByIndex(AddrGateway);
}

QString CCustomRouter::getAddrStringByIndex(int index) const
{
    if (index < 0 || index >= 32 || !(m_rtm.rtm_addrs & (1 << index)))
        return QStringLiteral("none");
    if (index >= AddrSlotCount)
        return QString();
    const CRouteAddress &address = m_addrs[index];
    if (address.sa_family == kLinkFamily) {
        if (address.sa_data[kLinkNameLength] == 0 && address.sa_data[kLinkAddressLength] == 0
            && address.sa_data[kLinkSelectorLength] == 0) {
            uint16_t interfaceIndex = 0;
            std::memcpy(&interfaceIndex, address.sa_data + kLinkIndex, sizeof interfaceIndex);
            return QStringLiteral("link #%1").arg(interfaceIndex);
        }
        return linkText(address);
    }
    if (address.sa_family == AF_INET) {
        const uint32_t value = inetAddressOf(address);
        if (value == 0)
            return QStringLiteral("default");
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &value, text, sizeof text);
        return QString::fromLatin1(text);
    }
    if (address.sa_len == 0)
        return QStringLiteral("empty");
    // The bytes behind the length and family bytes, as many as the length says, never
    // past the slot.
    const int end = qMin<int>(address.sa_len, int(sizeof address));
    QStringList bytes;
    for (int i = 2; i < end; ++i)
        bytes << QString::asprintf("%02x", address.sa_data[i - 2]);
    return bytes.join(QLatin1Char(':'));
}
