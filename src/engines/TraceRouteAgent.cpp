#include "TraceRouteAgent.h"

#include "CNetworkHelper.h"
#include "PacketClock.h"
#include "WatchedSocket.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <linux/errqueue.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kReadBufferSize = 65535;
constexpr int kOrdinaryReadsPerWakeUp = 64;

// The ICMP message a queued error stands for: for IPv4 an IPv4 header from the sender,
// then the ICMP header; for IPv6 the ICMPv6 header. The probe's payload as the answer
// quoted it follows; nothing reads it.
QByteArray answerPacket(bool isIPv6, const sock_extended_err &error, const QByteArray &sender, const QByteArray &quoted)
{
    QByteArray icmp(8, '\0');
    icmp[0] = char(error.ee_type);
    icmp[1] = char(error.ee_code);
    icmp += quoted;
    if (isIPv6)
        return icmp;
    QByteArray header(20, '\0');
    const int total = int(header.size() + icmp.size());
    header[0] = char(0x45);
    header[2] = char(total >> 8);
    header[3] = char(total & 0xff);
    header[9] = char(IPPROTO_ICMP);
    if (sender.size() >= qsizetype(sizeof(sockaddr_in))) {
        const auto &from = *reinterpret_cast<const sockaddr_in *>(sender.constData());
        std::memcpy(header.data() + 12, &from.sin_addr, sizeof from.sin_addr);
    }
    return header + icmp;
}

// The queued error a message read from the error queue carries, when an ICMP message
// from the path caused it; errors the local stack raised itself say nothing about the path.
const sock_extended_err *pathError(msghdr &message)
{
    const sock_extended_err *error = nullptr;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        const bool ipv4 = header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_RECVERR;
        const bool ipv6 = header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_RECVERR;
        if ((ipv4 || ipv6) && header->cmsg_len >= CMSG_LEN(sizeof(sock_extended_err)))
            error = reinterpret_cast<const sock_extended_err *>(CMSG_DATA(header));
    }
    if (!error || (error->ee_origin != SO_EE_ORIGIN_ICMP && error->ee_origin != SO_EE_ORIGIN_ICMP6))
        return nullptr;
    return error;
}

// The socket address of the router or host that sent the ICMP message; empty when the
// kernel gave none of a family we know.
QByteArray senderOf(const sock_extended_err &error)
{
    const sockaddr *offender = SO_EE_OFFENDER(&error);
    if (offender->sa_family == AF_INET)
        return QByteArray(reinterpret_cast<const char *>(offender), sizeof(sockaddr_in));
    if (offender->sa_family == AF_INET6)
        return QByteArray(reinterpret_cast<const char *>(offender), sizeof(sockaddr_in6));
    return {};
}

// Nobody is meant to send datagrams to a probe's port; whatever comes is read away so
// that the level-triggered notifier does not fire for it again.
void discardOrdinaryData(int socket)
{
    char scrap[512];
    for (int i = 0; i < kOrdinaryReadsPerWakeUp; ++i) {
        const ssize_t count = ::recv(socket, scrap, sizeof scrap, MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
    }
}

} // namespace

std::unique_ptr<TraceRouteAgent> TraceRouteAgent::traceRouteHostName(const QString &hostName)
{
    return std::unique_ptr<TraceRouteAgent>(new TraceRouteAgent(hostName));
}

TraceRouteAgent::TraceRouteAgent(const QString &name) : hostName(name) {}

TraceRouteAgent::~TraceRouteAgent()
{
    stop();
}

void TraceRouteAgent::start()
{
    stop();
    _host = std::make_unique<CAsyncHostLookup>(hostName, this, [this](const CAsyncHostLookup::Result &result) {
        lookupFinished(result);
    });
}

void TraceRouteAgent::stop()
{
    _host.reset();
    closeProbes();
    if (m_stampKeeper >= 0)
        ::close(m_stampKeeper);
    m_stampKeeper = -1;
    hostAddress.clear();
}

void TraceRouteAgent::lookupFinished(const CAsyncHostLookup::Result &result)
{
    _host.reset();
    if (result.failure != 0) {
        failWithError(CIcmpError::lookup(result.failure));
        return;
    }
    for (const QByteArray &address : result.addresses) {
        if (address.size() < 16)
            continue;
        const auto family = reinterpret_cast<const sockaddr *>(address.constData())->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            hostAddress = address;
            break;
        }
    }
    if (hostAddress.isEmpty()) {
        failWithError(CIcmpError::noUsableAddress());
        return;
    }
    _isIPv6 = reinterpret_cast<const sockaddr *>(hostAddress.constData())->sa_family == AF_INET6;
    if (_isIPv6) {
        std::memcpy(&host_sock6, hostAddress.constData(), qMin(sizeof host_sock6, size_t(hostAddress.size())));
        host_sock6.sin6_family = AF_INET6;
        host_sock6.sin6_port = htons(kProbePort);
    } else {
        host_sock = sockaddr_in {};
        host_sock.sin_family = AF_INET;
        host_sock.sin_port = htons(kProbePort);
        host_sock.sin_addr = reinterpret_cast<const sockaddr_in *>(hostAddress.constData())->sin_addr;
    }

    if (result.addresses.size() >= 2 && delegate) {
        delegate->traceRouteAgentWarningMessage(
            this, QString::asprintf("Warning: %s has multiple addresses; using %s\n", qUtf8Printable(hostName),
                                    qUtf8Printable(CNetworkHelper::IPAddressStringWithData(hostAddress))));
    }

    const CIcmpError error = openProbeSocket(&m_stampKeeper);
    if (error.isError()) {
        failWithError(error);
        return;
    }
    if (delegate)
        delegate->traceRouteAgentDidStartWithAddress(this, hostAddress);
}

CIcmpError TraceRouteAgent::openProbeSocket(int *socket) const
{
    const int family = _isIPv6 ? AF_INET6 : AF_INET;
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return CIcmpError::system(errno);
    const int on = 1;
    const int result = _isIPv6 ? ::setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on)
                               : ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    if (result != 0 || !PacketClock::enableReceiveTimestamps(fd)) {
        const int error = errno;
        ::close(fd);
        return CIcmpError::system(error);
    }
    *socket = fd;
    return CIcmpError();
}

void TraceRouteAgent::nextTrace()
{
    closeProbes();
    ttl = uint8_t(ttl + 1);
    for (int i = 0; i < sentPackertMax; ++i)
        sendProbe();
    // Not one probe of this TTL went out (no route to the host, a firewall): later TTLs
    // would fail alike, so a running agent fails with the send error.
    if (m_probes.empty() && m_stampKeeper >= 0)
        failWithError(CIcmpError::system(traceTrackerItem.sendError));
}

void TraceRouteAgent::sendProbe()
{
    traceTrackerItem = CTrackerItem();
    traceTrackerItem.ttl = ttl;
    const QByteArray payload(_isIPv6 ? kIPv6PayloadLength : kIPv4PayloadLength, '\0');

    Probe probe;
    ssize_t written = -1;
    // Without the socket opened at the start the agent is not running.
    int error = EBADF;
    if (m_stampKeeper >= 0) {
        const CIcmpError opened = openProbeSocket(&probe.socket);
        error = opened.code;
    }
    if (probe.socket >= 0) {
        const int hops = ttl;
        if (_isIPv6)
            ::setsockopt(probe.socket, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &hops, sizeof hops);
        else
            ::setsockopt(probe.socket, IPPROTO_IP, IP_TTL, &hops, sizeof hops);
        const auto *to = _isIPv6 ? reinterpret_cast<const sockaddr *>(&host_sock6)
                                 : reinterpret_cast<const sockaddr *>(&host_sock);
        const socklen_t toLength = _isIPv6 ? sizeof host_sock6 : sizeof host_sock;
        traceTrackerItem.sendTime = PacketClock::now();
        written = ::sendto(probe.socket, payload.constData(), size_t(payload.size()), 0, to, toLength);
        error = written < 0 ? errno : 0;
    }

    if (written == payload.size()) {
        traceTrackerItem.sent = true;
        probe.item = traceTrackerItem;
        // Queued errors raise only POLLERR, which the read notifier also reports; it is
        // level-triggered, so each wake-up drains the queue.
        probe.notifier = new QSocketNotifier(probe.socket, QSocketNotifier::Read, this);
        connect(probe.notifier, &QSocketNotifier::activated, this, &TraceRouteAgent::readAnswers);
        m_probes.push_back(probe);
        if (delegate)
            delegate->traceRouteAgentDidSendPacket(this, payload);
        return;
    }
    if (probe.socket >= 0)
        ::close(probe.socket);
    traceTrackerItem.sendError = written < 0 ? error : ENOBUFS;
    if (delegate)
        delegate->traceRouteAgentDidFailToSendPacket(this, payload, CIcmpError::system(traceTrackerItem.sendError));
}

void TraceRouteAgent::readAnswers()
{
    // Every queued answer is read, with its arrival stamp, before any is handed on, so
    // that the driver's name lookups hold none back. (The kernel starts stamping a while
    // after the first socket asks for it; until then the read time stands in.)
    std::vector<Answer> answers;
    for (const Probe &probe : m_probes) {
        const int error = readErrorQueue(probe, &answers);
        if (error != 0) {
            failWithError(CIcmpError::system(error));
            return;
        }
    }
    // A delegate event may start the next TTL or stop the agent; the rest is then stale.
    const quint64 probeSet = m_closedProbeSets;
    for (const Answer &answer : answers) {
        if (probeSet != m_closedProbeSets || !delegate)
            return;
        if (CNetworkHelper::icmpHeaderOffsetInPacket(answer.packet, _isIPv6) != CNetworkHelper::kIcmpHeaderNotFound)
            delegate->traceRouteAgentDidReceivePingResponsePacket(this, answer.packet, answer.sender, answer.probe,
                                                                  answer.receiveTime);
        else
            delegate->traceRouteAgentDidReceiveUnexpectedPacket(this, answer.packet);
    }
}

int TraceRouteAgent::readErrorQueue(const Probe &probe, std::vector<Answer> *answers) const
{
    QByteArray buffer(kReadBufferSize, Qt::Uninitialized);
    for (;;) {
        alignas(cmsghdr) char control[512];
        iovec vector { buffer.data(), size_t(buffer.size()) };
        msghdr message {};
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;

        const ssize_t count = ::recvmsg(probe.socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                discardOrdinaryData(probe.socket);
                return 0;
            }
            return errno != 0 ? errno : EPIPE;
        }
        const sock_extended_err *error = pathError(message);
        const QByteArray sender = error ? senderOf(*error) : QByteArray();
        if (sender.isEmpty())
            continue;
        answers->push_back({ answerPacket(_isIPv6, *error, sender, buffer.left(count)), sender, probe.item,
                             PacketClock::receiveTime(message) });
    }
}

void TraceRouteAgent::failWithError(const CIcmpError &error)
{
    stop();
    if (delegate)
        delegate->traceRouteAgentDidFailWithError(this, error);
}

void TraceRouteAgent::closeProbes()
{
    for (Probe &probe : m_probes)
        closeWatchedSocket(probe.socket, probe.notifier);
    m_probes.clear();
    ++m_closedProbeSets;
}
