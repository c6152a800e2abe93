#include "CNeighbourTable.h"

#include "CNetlinkRouteSocket.h"
#include "CNetworkHelper.h"

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <netlink/addr.h>
#include <netlink/route/neighbour.h>

CNeighbourTable CNeighbourTable::read()
{
    CNeighbourTable table;
    CNetlinkRouteSocket netlink;
    nl_cache *cache = netlink.read([](nl_sock *socket, nl_cache **result) {
        return ::rtnl_neigh_alloc_cache(socket, result);
    });
    // An entry still being resolved, or one that failed, has no usable address.
    constexpr int kUnusable = NUD_INCOMPLETE | NUD_FAILED;
    for (nl_object *object = cache ? ::nl_cache_get_first(cache) : nullptr; object;
         object = ::nl_cache_get_next(object)) {
        auto *neighbour = reinterpret_cast<rtnl_neigh *>(object);
        const int family = ::rtnl_neigh_get_family(neighbour);
        if ((family != AF_INET && family != AF_INET6) || ::rtnl_neigh_get_state(neighbour) == NUD_NONE
            || (::rtnl_neigh_get_state(neighbour) & kUnusable))
            continue;
        const nl_addr *destination = ::rtnl_neigh_get_dst(neighbour);
        const nl_addr *link = ::rtnl_neigh_get_lladdr(neighbour);
        const unsigned int addressSize = family == AF_INET ? sizeof(in_addr) : sizeof(in6_addr);
        if (!destination || !link || ::nl_addr_get_len(destination) != addressSize || ::nl_addr_get_len(link) != 6)
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(family, ::nl_addr_get_binary_addr(destination), text, sizeof text);
        table.m_entries.append({family == AF_INET6, QString::fromLatin1(text),
                                CNetworkHelper::hardwareAddressString(
                                    static_cast<const uchar *>(::nl_addr_get_binary_addr(link)))});
    }
    return table;
}

QString CNeighbourTable::hardwareAddressOf(const QString &ipv4Address) const
{
    in_addr wanted {};
    if (::inet_pton(AF_INET, ipv4Address.toLatin1().constData(), &wanted) != 1)
        return QString();
    // Compared in the form the table's texts have.
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &wanted, text, sizeof text);
    const QString canonical = QString::fromLatin1(text);
    for (const Entry &entry : m_entries) {
        if (!entry.isIPv6 && entry.address == canonical)
            return entry.hardwareAddress;
    }
    return QString();
}

QStringList CNeighbourTable::ipv6AddressesOf(const QString &hardwareAddress) const
{
    QStringList addresses;
    for (const Entry &entry : m_entries) {
        if (entry.isIPv6 && entry.hardwareAddress.compare(hardwareAddress, Qt::CaseInsensitive) == 0)
            addresses.append(entry.address);
    }
    return addresses;
}

QString CNeighbourTable::hardwareAddressWithIPAddress(const QString &ipv4Address)
{
    return read().hardwareAddressOf(ipv4Address);
}
