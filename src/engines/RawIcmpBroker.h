#pragma once

// Where the programs gain CAP_NET_RAW from their files (the package grants it where the
// kernel keeps users from ping sockets), a Qt program must not hold it: Qt, GL drivers
// and toolkit modules load code from paths the user's environment names. So the first
// thing main does is fork a broker that keeps the capability and only opens raw ICMP
// sockets on request, handing them back over a socket pair; the program itself then
// drops every capability before anything else runs.
class RawIcmpBroker
{
public:
    // Call first in main, while the process has one thread. Does nothing unless the
    // program was started with privileges its user lacks (secure-execution mode).
    static void startIfPrivileged();

    // A non-blocking raw ICMP (AF_INET) or ICMPv6 (AF_INET6) socket from the broker, or
    // -1 with errno set (EPERM when there is no broker).
    static int openSocket(int family);
};
