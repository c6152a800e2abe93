#pragma once

#include <cstdint>

// One probe attempt of a hop: a datagram that went out, or one that could not be sent
// (it still counts towards the hop and is closed by a time-out).
struct CTrackerItem
{
    uint8_t ttl = 0;          // TTL or hop limit of the probe
    double sendTime = 0;      // right before it was handed to the socket, seconds (PacketClock)
    bool sent = false;        // the whole payload went out
    int sendError = 0;        // errno of a failed send
};
