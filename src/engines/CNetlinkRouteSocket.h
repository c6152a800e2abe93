#pragma once

#include <netlink/cache.h>
#include <netlink/netlink.h>
#include <netlink/socket.h>

// A connected rtnetlink socket and the cache read through it, both freed on every way
// out. Reading routes or neighbours this way needs no privileges.
class CNetlinkRouteSocket
{
public:
    CNetlinkRouteSocket()
    {
        m_socket = ::nl_socket_alloc();
        if (m_socket && ::nl_connect(m_socket, NETLINK_ROUTE) != 0) {
            ::nl_socket_free(m_socket);
            m_socket = nullptr;
        }
    }
    ~CNetlinkRouteSocket()
    {
        if (m_cache)
            ::nl_cache_free(m_cache);
        if (m_socket)
            ::nl_socket_free(m_socket);
    }
    CNetlinkRouteSocket(const CNetlinkRouteSocket &) = delete;
    CNetlinkRouteSocket &operator=(const CNetlinkRouteSocket &) = delete;

    // Fills the cache with allocate(socket, &cache); null when that fails.
    template <typename Allocate>
    nl_cache *read(Allocate allocate)
    {
        if (!m_socket || m_cache)
            return m_cache;
        if (allocate(m_socket, &m_cache) != 0)
            m_cache = nullptr;
        return m_cache;
    }

private:
    nl_sock *m_socket = nullptr;
    nl_cache *m_cache = nullptr;
};
