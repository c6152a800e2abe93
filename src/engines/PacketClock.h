#pragma once

#include <cstring>
#include <ctime>
#include <sys/socket.h>

// Send and receive times of packets on the clock the kernel stamps received packets with
// (the system clock, in seconds since the epoch). A time taken from a packet's receive
// stamp leaves out whatever delayed its reading: the thread's wake-up, the event loop,
// a name lookup done in between. Round trips are a receive stamp minus a send time taken
// right before the send.
namespace PacketClock {

inline double now()
{
    timespec time {};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

// Asks the kernel to stamp everything the socket receives, queued errors included.
inline bool enableReceiveTimestamps(int socket)
{
    const int on = 1;
    return ::setsockopt(socket, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) == 0;
}

// The kernel's receive stamp of a message read by recvmsg, or now when it carries none.
inline double receiveTime(msghdr &message)
{
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS
            && header->cmsg_len >= CMSG_LEN(sizeof(timespec))) {
            timespec stamp;
            std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
            return double(stamp.tv_sec) + double(stamp.tv_nsec) * 1e-9;
        }
    }
    return now();
}

} // namespace PacketClock
