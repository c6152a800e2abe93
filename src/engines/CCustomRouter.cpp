#include "CCustomRouter.h"

#include "CNetlinkSocket.h"
#include "Common/Logging.h"

#include <QStringList>
#include <arpa/inet.h>
#include <cstring>
#include <linux/rtnetlink.h>
#include <netinet/in.h>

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

CRouteAddress addressOf(uint8_t family, const QByteArray &bytes)
{
    if (family == AF_INET) {
        uint32_t value = 0;
        std::memcpy(&value, bytes.constData(), qMin<size_t>(sizeof value, size_t(bytes.size())));
        return CRouteAddress::inet(value);
    }
    return CRouteAddress::raw(family, bytes);
}

// A gateway given as RTA_VIA: its own family, then the address.
CRouteAddress viaAddressOf(const QByteArray &via)
{
    uint16_t family = 0;
    if (via.size() < qsizetype(sizeof family))
        return CRouteAddress::raw(AF_UNSPEC, QByteArray());
    std::memcpy(&family, via.constData(), sizeof family);
    return addressOf(uint8_t(family), via.mid(sizeof family));
}

uint32_t u32Of(const QByteArray &bytes, uint32_t fallback)
{
    uint32_t value = fallback;
    if (bytes.size() >= qsizetype(sizeof value))
        std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

// The route's first next hop: its interface and the attributes naming its gateway.
struct NextHop
{
    int interfaceIndex = 0;
    CNetlinkAttributes attributes;
};

// The first hop of a multipath route, else the single hop the message names; nothing
// for a route without one (a blackhole, say).
std::optional<NextHop> firstNextHop(const CNetlinkAttributes &route)
{
    const QByteArray multipath = route.value(RTA_MULTIPATH);
    if (multipath.size() >= qsizetype(sizeof(rtnexthop))) {
        rtnexthop hop;
        std::memcpy(&hop, multipath.constData(), sizeof hop);
        const int length = qBound<int>(int(sizeof hop), hop.rtnh_len, int(multipath.size()));
        return NextHop {hop.rtnh_ifindex,
                        CNetlinkSocket::attributes(multipath.mid(RTNH_ALIGN(sizeof hop), length - int(RTNH_ALIGN(sizeof hop))))};
    }
    if (!route.contains(RTA_OIF) && !route.contains(RTA_GATEWAY) && !route.contains(RTA_VIA))
        return std::nullopt;
    return NextHop {int(u32Of(route.value(RTA_OIF), 0)), route};
}

// The kernel's route as a message: destination, gateway (a host, or the interface when
// the destination is on the link), netmask, the interface and the preferred source.
CRouteMessage messageOf(const nlmsghdr &kernelMessage)
{
    rtmsg route;
    std::memcpy(&route, NLMSG_DATA(&kernelMessage), sizeof route);
    const CNetlinkAttributes attributes = CNetlinkSocket::attributes(kernelMessage, sizeof route);

    CRouteMessage message;
    CRouteMessageHeader &header = message.header;
    header.rtm_type = route.rtm_type;
    header.rtm_protocol = route.rtm_protocol;
    header.rtm_scope = route.rtm_scope;
    header.rtm_table = u32Of(attributes.value(RTA_TABLE), route.rtm_table);
    header.rtm_flags = route.rtm_flags;
    header.rtm_priority = u32Of(attributes.value(RTA_PRIORITY), 0);
    header.rtm_dst_len = route.rtm_dst_len;

    CRouteAddress addressSlots[CCustomRouter::AddrSlotCount];
    auto put = [&](int index, const CRouteAddress &address) {
        addressSlots[index] = address;
        header.rtm_addrs |= 1 << index;
    };

    // A default route comes without a destination address: 0.0.0.0.
    const QByteArray destination = attributes.value(RTA_DST);
    put(CCustomRouter::AddrDestination, !destination.isEmpty() ? addressOf(route.rtm_family, destination)
                                        : route.rtm_family == AF_INET ? CRouteAddress::inet(0)
                                                                      : CRouteAddress::raw(route.rtm_family, QByteArray()));
    if (route.rtm_family == AF_INET) {
        const uint32_t mask = header.rtm_dst_len == 0 ? 0 : htonl(~uint32_t(0) << (32 - header.rtm_dst_len));
        put(CCustomRouter::AddrNetmask, CRouteAddress::inet(mask));
    }
    if (const std::optional<NextHop> hop = firstNextHop(attributes)) {
        header.rtm_index = uint16_t(hop->interfaceIndex);
        if (hop->attributes.contains(RTA_GATEWAY))
            put(CCustomRouter::AddrGateway, addressOf(route.rtm_family, hop->attributes.value(RTA_GATEWAY)));
        else if (hop->attributes.contains(RTA_VIA))
            put(CCustomRouter::AddrGateway, viaAddressOf(hop->attributes.value(RTA_VIA)));
        else if (hop->interfaceIndex > 0)
            put(CCustomRouter::AddrGateway, CRouteAddress::link(hop->interfaceIndex));
        if (hop->interfaceIndex > 0)
            put(CCustomRouter::AddrInterfaceLink, CRouteAddress::link(hop->interfaceIndex));
    }
    if (attributes.contains(RTA_PREFSRC))
        put(CCustomRouter::AddrInterfaceAddress, addressOf(route.rtm_family, attributes.value(RTA_PREFSRC)));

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
    const rtmsg everyFamily {};
    const CNetlinkRequest request(RTM_GETROUTE, NLM_F_DUMP, everyFamily);
    CNetlinkSocket(NETLINK_ROUTE).exchange(request, [&routes](const nlmsghdr &message) {
        if (message.nlmsg_type != RTM_NEWROUTE || message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg)))
            return;
        if (std::optional<CCustomRouter> entry = getRoute(messageOf(message)))
            routes.append(*entry);
    });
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
