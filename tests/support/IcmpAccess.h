#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Whether this user may open an ICMP socket of the family (ping socket or raw socket):
// the real ping tests skip without one.
inline bool canOpenIcmpSocket(int family)
{
    const int protocol = family == AF_INET6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    for (int type : {int(SOCK_DGRAM), int(SOCK_RAW)}) {
        const int fd = ::socket(family, type, protocol);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}
