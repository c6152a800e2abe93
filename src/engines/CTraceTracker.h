#pragma once

#include "CTrackerItem.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

// The hop being probed: its probe attempts and what has come back so far.
struct CTraceTracker
{
    uint8_t ttlVal = 255;
    std::vector<CTrackerItem> trackerItems;
    // Reference time of the hop (seconds, monotonic clock): when its first probe went
    // out, moved to the time of every time-out.
    double stTimeVal = 0;
    // Numeric address of the last responder of this hop; null until the first reply.
    QString recvIPAddress;
    // Its name by reverse lookup, else that address.
    QString recvHostName;
    // Events of this hop so far: replies and time-outs.
    int recvIcmpCount = 0;
    // Answers of this hop so far, and how many of them were unreachables other than port
    // unreachable.
    int answerCount = 0;
    int unreachableCount = 0;

    // Every answer of the hop said the router cannot forward the probe.
    bool onlyUnreachables() const { return answerCount > 0 && unreachableCount == answerCount; }

    static double now()
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};
