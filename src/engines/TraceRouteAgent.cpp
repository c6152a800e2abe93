#include "TraceRouteAgent.h"

#include "CNetworkHelper.h"
#include "CTraceTracker.h"
#include "WatchedSocket.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <linux/errqueue.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kReadBufferSize = 65535;
// A send may meet the error an answer to an earlier probe left on the socket; the kernel
// hands that error to the send instead. It is cleared and the send tried again.
constexpr int kSendAttempts = 3;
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

void clearPendingError(int socket)
{
    int pending = 0;
    socklen_t length = sizeof pending;
    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &length);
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
    closeSocket();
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

    const CIcmpError error = openSocket();
    if (error.isError()) {
        failWithError(error);
        return;
    }
    if (delegate)
        delegate->traceRouteAgentDidStartWithAddress(this, hostAddress);
}

CIcmpError TraceRouteAgent::openSocket()
{
    const int family = _isIPv6 ? AF_INET6 : AF_INET;
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return CIcmpError::system(errno);
    const int on = 1;
    const int result = _isIPv6 ? ::setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on)
                               : ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        return CIcmpError::system(error);
    }
    _sendsocket = fd;
    // Queued errors raise only POLLERR, which the read notifier also reports; it is
    // level-triggered, so each wake-up drains the queue.
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TraceRouteAgent::readAnswers);
    return CIcmpError();
}

void TraceRouteAgent::nextTrace()
{
    ttl = uint8_t(ttl + 1);
    for (int i = 0; i < sentPackertMax; ++i)
        sendProbe();
}

void TraceRouteAgent::sendProbe()
{
    traceTrackerItem = CTrackerItem();
    traceTrackerItem.ttl = ttl;
    traceTrackerItem.sendTime = CTraceTracker::now();
    const QByteArray payload(_isIPv6 ? kIPv6PayloadLength : kIPv4PayloadLength, '\0');

    ssize_t written = -1;
    int error = EBADF;
    if (_sendsocket >= 0) {
        const int hops = ttl;
        if (_isIPv6)
            ::setsockopt(_sendsocket, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &hops, sizeof hops);
        else
            ::setsockopt(_sendsocket, IPPROTO_IP, IP_TTL, &hops, sizeof hops);
        const auto *to = _isIPv6 ? reinterpret_cast<const sockaddr *>(&host_sock6)
                                 : reinterpret_cast<const sockaddr *>(&host_sock);
        const socklen_t toLength = _isIPv6 ? sizeof host_sock6 : sizeof host_sock;
        for (int attempt = 0; attempt < kSendAttempts && written < 0; ++attempt) {
            clearPendingError(_sendsocket);
            written = ::sendto(_sendsocket, payload.constData(), size_t(payload.size()), 0, to, toLength);
            error = written < 0 ? errno : 0;
        }
    }

    if (written == payload.size()) {
        traceTrackerItem.sent = true;
        if (delegate)
            delegate->traceRouteAgentDidSendPacket(this, payload);
        return;
    }
    traceTrackerItem.sendError = written < 0 ? error : ENOBUFS;
    if (delegate)
        delegate->traceRouteAgentDidFailToSendPacket(this, payload, CIcmpError::system(traceTrackerItem.sendError));
}

void TraceRouteAgent::readAnswers()
{
    QByteArray buffer(kReadBufferSize, Qt::Uninitialized);
    while (_sendsocket >= 0) {
        alignas(cmsghdr) char control[512];
        iovec vector { buffer.data(), size_t(buffer.size()) };
        msghdr message {};
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;

        const ssize_t count = ::recvmsg(_sendsocket, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                discardOrdinaryData();
                return;
            }
            failWithError(CIcmpError::system(errno != 0 ? errno : EPIPE));
            return;
        }

        const sock_extended_err *error = nullptr;
        for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            const bool ipv4 = header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_RECVERR;
            const bool ipv6 = header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_RECVERR;
            if ((ipv4 || ipv6) && header->cmsg_len >= CMSG_LEN(sizeof(sock_extended_err)))
                error = reinterpret_cast<const sock_extended_err *>(CMSG_DATA(header));
        }
        // Errors the local stack raised itself say nothing about the path.
        if (!error || (error->ee_origin != SO_EE_ORIGIN_ICMP && error->ee_origin != SO_EE_ORIGIN_ICMP6))
            continue;
        const auto *offender = SO_EE_OFFENDER(error);
        QByteArray sender;
        if (offender->sa_family == AF_INET)
            sender = QByteArray(reinterpret_cast<const char *>(offender), sizeof(sockaddr_in));
        else if (offender->sa_family == AF_INET6)
            sender = QByteArray(reinterpret_cast<const char *>(offender), sizeof(sockaddr_in6));
        else
            continue;

        const QByteArray packet = answerPacket(_isIPv6, *error, sender, buffer.left(count));
        if (!delegate)
            continue;
        if (CNetworkHelper::icmpHeaderOffsetInPacket(packet, _isIPv6) != CNetworkHelper::kIcmpHeaderNotFound)
            delegate->traceRouteAgentDidReceivePingResponsePacket(this, packet, sender);
        else
            delegate->traceRouteAgentDidReceiveUnexpectedPacket(this, packet);
    }
}

void TraceRouteAgent::discardOrdinaryData()
{
    // Nobody is meant to send datagrams to the probe port; whatever comes is read away
    // so that the level-triggered notifier does not fire for it again.
    char scrap[512];
    for (int i = 0; i < kOrdinaryReadsPerWakeUp && _sendsocket >= 0; ++i) {
        const ssize_t count = ::recv(_sendsocket, scrap, sizeof scrap, MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
    }
}

void TraceRouteAgent::failWithError(const CIcmpError &error)
{
    stop();
    if (delegate)
        delegate->traceRouteAgentDidFailWithError(this, error);
}

void TraceRouteAgent::closeSocket()
{
    closeWatchedSocket(_sendsocket, m_notifier);
}
