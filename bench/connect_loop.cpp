// ostrel_connect_loop FIRST LAST: the sequential C walk over the loopback ports FIRST to
// LAST (one connect()/poll() at a time, 0.2 s each at most), printing the open ones; the
// peer that portscan_timings.sh times the port scan command against.
#include "ConnectOnce.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const long first = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    const long last = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (first < 1 || last > 65535 || first > last) {
        std::fputs("usage: ostrel_connect_loop FIRST LAST (ports 1-65535)\n", stderr);
        return 2;
    }
    for (long port = first; port <= last; ++port) {
        if (connectOnce(uint16_t(port), 200))
            std::printf("%ld open\n", port);
    }
    return 0;
}
