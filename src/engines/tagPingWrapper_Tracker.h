#pragma once

#include <cstdint>

// Statistics of one ping run.
struct tagPingWrapper_Tracker
{
    static constexpr uint32_t kNoSequence = 0xffffffffu;

    uint64_t transmitted = 0;   // requests handed to the socket, failed sends included
    uint64_t received = 0;      // replies accepted
    uint64_t timedOut = 0;      // requests given up after the time-out
    double lastSendTime = 0;    // seconds, PacketClock (the system clock)
    double minTime = 0;         // seconds; 0 = none yet
    double maxTime = 0;         // seconds; 0 = none yet
    double totalTime = 0;       // seconds
    uint32_t pendingSequence = kNoSequence;
};
