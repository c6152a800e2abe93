#pragma once

#include <QStringList>

// The commands of ostrel-cli that run a tool the way its screen does: the task and its
// log are recorded, the transcript is printed as it grows. Each returns the exit status.
class CliTools
{
public:
    // ping HOST [--count N] [--save]: 0 when any reply came, 1 when none, 2 for bad input.
    static int ping(const QStringList &args);
};
