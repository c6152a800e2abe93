#pragma once

// Keeps tests off the machine's real network. When OSTREL_TEST_GUARD is set (CTest sets
// it for every test), the LAN sweep and wake-on-LAN refuse to run in the machine's own
// network namespace; inside a namespace that a test made they run as usual.
class CLanTestGuard
{
public:
    // True when the guard is set and the calling thread is in the initial network
    // namespace, or it cannot tell.
    static bool refuses();
};
