#pragma once

// Keeps tests off the machine's real network. When OSTREL_TEST_GUARD is set (CTest sets
// it for every test), the LAN sweep and wake-on-LAN refuse to run in the machine's own
// network namespace; inside a namespace that a test made they run as usual.
class CLanTestGuard
{
public:
    // True when the guard is set and the calling thread is not in a namespace made with
    // `ip netns add` other than the initial one (as far as it can tell).
    static bool refuses();
};
