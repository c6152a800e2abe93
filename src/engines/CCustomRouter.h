#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <sys/socket.h>

// One socket address of a route entry, 16 bytes, led by a length byte and a family
// byte. An IPv4 address keeps the sockaddr_in layout behind those two bytes (port, then
// the address in network order); a link-level address (family CCustomRouter::kLinkFamily)
// holds the interface index (host order), the interface type, the name, address and
// selector lengths, and then as much of the name and address as fits.
struct CRouteAddress
{
    uint8_t sa_len = 0;
    uint8_t sa_family = 0;
    uint8_t sa_data[14] = {};

    static CRouteAddress inet(uint32_t networkOrderAddress);
    // A link-level address with no name, address or selector: "link #index".
    static CRouteAddress link(int interfaceIndex);
    // Length and family followed by the given bytes (at most 14), for other families.
    static CRouteAddress raw(uint8_t family, const QByteArray &bytes);
};
static_assert(sizeof(CRouteAddress) == 16, "route address slots are 16 bytes");

// What a route entry keeps of the kernel's message for one route.
struct CRouteMessageHeader
{
    uint8_t rtm_type = 0;       // kernel route type (RTN_UNICAST, RTN_LOCAL, ...)
    uint8_t rtm_protocol = 0;
    uint8_t rtm_scope = 0;
    uint8_t rtm_dst_len = 0;    // destination prefix length
    uint16_t rtm_index = 0;     // output interface of the first next hop, 0 for none
    uint32_t rtm_table = 0;
    uint32_t rtm_flags = 0;     // RTM_F_* flags of the message
    uint32_t rtm_priority = 0;
    int32_t rtm_addrs = 0;      // which address slots the message carries: 1 << slot index
};

// One routing message: the header and its addresses, slot i at byte 16·i.
struct CRouteMessage
{
    CRouteMessageHeader header;
    QByteArray addresses;
};

// A route entry of the kernel's IPv4 routing table, read through rtnetlink; used to find
// the default gateway. Stateless apart from the entry itself; any thread may use it.
class CCustomRouter
{
public:
    // Address slots, in the order the entry keeps them.
    enum AddressSlot {
        AddrDestination = 0,
        AddrGateway = 1,
        AddrNetmask = 2,
        AddrGenmask = 3,
        AddrInterfaceLink = 4,
        AddrInterfaceAddress = 5,
        AddrAuthor = 6,
        AddrBroadcast = 7,
        AddrSlotCount = 8
    };
    // The family of link-level addresses (a gateway that is an interface, not a host).
    static constexpr uint8_t kLinkFamily = AF_PACKET;

    // Every IPv4 route of every table, in the order the kernel lists them; logs
    // "Total routes: N" (ostrel.network, info). Empty when the table cannot be read.
    static QList<CCustomRouter> getRoutes();
    // The entry for one message, or nothing when it is not an IPv4 route with a
    // destination or is a clone the kernel made for one destination.
    static std::optional<CCustomRouter> getRoute(const CRouteMessage &message);

    // An entry with every slot zeroed.
    CCustomRouter() = default;
    // Copies the header and slots 0 to 7 of message; a slot past the end of its
    // addresses is left zeroed.
    void initWithRtm(const CRouteMessage &message);
    // Copies address into slot index; an index outside 0 to 7 is ignored.
    void setAddr(const CRouteAddress &address, int index);

    // The IPv4 default route: destination 0.0.0.0.
    bool isDefaultRoute() const;
    // The text of the gateway slot (getAddrStringByIndex(AddrGateway)).
    QString getGateway() const;
    // "none" when the message has no such address, null for an index above 7, else
    // "link #N" or the link-level text, "default" for 0.0.0.0, the dotted IPv4 text,
    // "empty", or the address bytes in hexadecimal joined by ":".
    QString getAddrStringByIndex(int index) const;

    CRouteMessageHeader m_rtm;
    CRouteAddress m_addrs[AddrSlotCount];
};
