// Answers ICMP echo requests from user space inside a network namespace whose kernel echo
// replies are off, each after a set delay, so that a ping run sees a slow path whose true
// delay is known.
//
//   echo_responder NAMESPACE DELAY_MS [SEQUENCE LATE_MS]
//
// NAMESPACE is one that `ip netns add` made. Every request is answered DELAY_MS after it
// arrived; the one with sequence number SEQUENCE after LATE_MS instead. Prints "ready"
// once it listens, then one line "SEQUENCE HELD_NS" per reply sent: the time from the
// request's arrival (the kernel's receive stamp) to the send of its reply. Runs until it
// is terminated. The ping tests and scripts/bench-path-times.sh use it.
#include "engines/CIcmpEchoPacket.h"
#include "engines/PacketClock.h"
#include "net/NetNamespace.h"
#include "support/EchoReply.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

struct Held
{
    double due;        // PacketClock time
    double arrived;
    QByteArray reply;
    sockaddr_in to;
    uint16_t sequence;
};

// The echo reply to an echo request read from a raw socket (IPv4 header first); empty
// when data is no echo request.
QByteArray replyTo(const char *data, ssize_t count)
{
    const int headerLength = count > 0 ? (data[0] & 0x0f) * 4 : 0;
    if (count < headerLength + CIcmpEchoPacket::kHeaderSize || uint8_t(data[headerLength]) != 8)
        return {};
    return echoReplyTo(QByteArray(data + headerLength, int(count - headerLength)));
}

// How long to sleep before the next reply is due. The last stretch is spent polling
// without sleep: a sleeping thread wakes up too late, by up to a millisecond on a busy
// machine, and the hold times are meant to be the delay asked for.
timespec untilDue(const std::vector<Held> &held)
{
    constexpr double kSpin = 0.002;
    double wait = 0.05;
    for (const Held &h : held)
        wait = std::min(wait, h.due - PacketClock::now() - kSpin);
    wait = std::max(wait, 0.0);
    return timespec { time_t(wait), long(std::fmod(wait, 1.0) * 1e9) };
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: echo_responder NAMESPACE DELAY_MS [SEQUENCE LATE_MS]\n");
        return 2;
    }
    const double delay = std::atof(argv[2]) / 1000.0;
    const long lateSequence = argc == 5 ? std::atol(argv[3]) : -1;
    const double lateDelay = argc == 5 ? std::atof(argv[4]) / 1000.0 : delay;
    const int fd = enterNamespace(QString::fromLocal8Bit(argv[1])) ? ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP) : -1;
    if (fd < 0 || !PacketClock::enableReceiveTimestamps(fd)) {
        std::perror("echo_responder");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<Held> held;
    for (;;) {
        pollfd readable { fd, POLLIN, 0 };
        const timespec timeout = untilDue(held);
        if (::ppoll(&readable, 1, &timeout, nullptr) > 0) {
            char buffer[2048];
            alignas(cmsghdr) char control[128];
            Held entry {};
            iovec vector { buffer, sizeof buffer };
            msghdr message {};
            message.msg_name = &entry.to;
            message.msg_namelen = sizeof entry.to;
            message.msg_iov = &vector;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t count = ::recvmsg(fd, &message, 0);
            entry.reply = replyTo(buffer, count);
            if (!entry.reply.isEmpty()) {
                entry.arrived = PacketClock::receiveTime(message);
                entry.sequence = uint16_t(uint8_t(entry.reply[6]) << 8 | uint8_t(entry.reply[7]));
                entry.due = entry.arrived + (entry.sequence == lateSequence ? lateDelay : delay);
                held.push_back(entry);
            }
        }
        for (auto it = held.begin(); it != held.end();) {
            const double sent = PacketClock::now();
            if (it->due > sent) {
                ++it;
                continue;
            }
            ::sendto(fd, it->reply.constData(), size_t(it->reply.size()), 0,
                     reinterpret_cast<const sockaddr *>(&it->to), sizeof it->to);
            std::printf("%u %lld\n", unsigned(it->sequence), (long long)std::llround((sent - it->arrived) * 1e9));
            std::fflush(stdout);
            it = held.erase(it);
        }
    }
}
