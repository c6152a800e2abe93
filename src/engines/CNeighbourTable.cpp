#include "CNeighbourTable.h"

#include "CNetlinkRouteSocket.h"
#include "CNetworkHelper.h"

#include <arpa/inet.h>
#include <cstring>
#include <linux/neighbour.h>
#include <netlink/addr.h>
#include <netlink/route/neighbour.h>

QString CNeighbourTable::hardwareAddressWithIPAddress(const QString &ipv4Address)
{
    in_addr wanted {};
    if (::inet_pton(AF_INET, ipv4Address.toLatin1().constData(), &wanted) != 1)
        return QString();

    CNetlinkRouteSocket netlink;
    nl_cache *cache = netlink.read([](nl_sock *socket, nl_cache **result) {
        return ::rtnl_neigh_alloc_cache(socket, result);
    });
    // An entry still being resolved, or one that failed, has no usable address.
    constexpr int kUnusable = NUD_INCOMPLETE | NUD_FAILED;
    for (nl_object *object = cache ? ::nl_cache_get_first(cache) : nullptr; object;
         object = ::nl_cache_get_next(object)) {
        auto *neighbour = reinterpret_cast<rtnl_neigh *>(object);
        if (::rtnl_neigh_get_family(neighbour) != AF_INET || ::rtnl_neigh_get_state(neighbour) == NUD_NONE
            || (::rtnl_neigh_get_state(neighbour) & kUnusable))
            continue;
        const nl_addr *destination = ::rtnl_neigh_get_dst(neighbour);
        const nl_addr *link = ::rtnl_neigh_get_lladdr(neighbour);
        if (!destination || !link || ::nl_addr_get_len(destination) != sizeof wanted || ::nl_addr_get_len(link) != 6)
            continue;
        if (std::memcmp(::nl_addr_get_binary_addr(destination), &wanted, sizeof wanted) != 0)
            continue;
        return CNetworkHelper::hardwareAddressString(static_cast<const uchar *>(::nl_addr_get_binary_addr(link)));
    }
    return QString();
}
