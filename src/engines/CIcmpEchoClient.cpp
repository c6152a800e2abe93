#include "CIcmpEchoClient.h"

#include "CAsyncHostLookup.h"
#include "CIcmpEchoPacket.h"
#include "PacketClock.h"
#include "WatchedSocket.h"

#include <QRandomGenerator>
#include <QSocketNotifier>

#include <cerrno>
#include <linux/icmp.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kReadBufferSize = 65535;

QString noSocketReason()
{
    return QStringLiteral(
        "Cannot open an ICMP socket: this user may not use ping sockets and the program "
        "may not open raw sockets. Allow the user's group in the net.ipv4.ping_group_range "
        "sysctl (for example: sysctl -w net.ipv4.ping_group_range=\"0 2147483647\") or give "
        "the program the CAP_NET_RAW capability.");
}

uint16_t portOf(const sockaddr_storage &address)
{
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
}

} // namespace

CIcmpEchoClient::CIcmpEchoClient(const QString &hostName, QObject *parent)
    : QObject(parent), m_hostName(hostName),
      m_identifier(uint16_t(QRandomGenerator::global()->bounded(0x10000)))
{
}

CIcmpEchoClient::~CIcmpEchoClient()
{
    stop();
}

int CIcmpEchoClient::hostAddressFamily() const
{
    if (m_hostAddress.size() < qsizetype(sizeof(sa_family_t)))
        return AF_UNSPEC;
    return reinterpret_cast<const sockaddr *>(m_hostAddress.constData())->sa_family;
}

void CIcmpEchoClient::start()
{
    stop();
    m_nextSequenceNumber = 0;
    m_wrapped = false;
    startLookup();
}

void CIcmpEchoClient::stop()
{
    m_lookup.reset();
    closeSocket();
}

void CIcmpEchoClient::startLookup()
{
    m_lookup = std::make_unique<CAsyncHostLookup>(m_hostName, this, [this](const CAsyncHostLookup::Result &result) {
        QByteArray address;
        // The first IPv4 or IPv6 address, in the resolver's order.
        for (const QByteArray &candidate : result.addresses) {
            if (candidate.size() < qsizetype(sizeof(sockaddr)))
                continue;
            const auto family = reinterpret_cast<const sockaddr *>(candidate.constData())->sa_family;
            if (family == AF_INET || family == AF_INET6) {
                address = candidate;
                break;
            }
        }
        lookupFinished(result.failure, address);
    });
}

void CIcmpEchoClient::lookupFinished(int lookupFailure, const QByteArray &address)
{
    m_lookup.reset();
    if (lookupFailure != 0) {
        failWithError(CIcmpError::lookup(lookupFailure));
        return;
    }
    if (address.isEmpty()) {
        failWithError(CIcmpError::noUsableAddress());
        return;
    }
    m_hostAddress = address;
    const CIcmpError error = openSocket();
    if (error.isError()) {
        failWithError(error);
        return;
    }
    emit started(m_hostAddress);
}

CIcmpError CIcmpEchoClient::openSocket()
{
    const int family = hostAddressFamily();
    const int protocol = family == AF_INET6 ? IPPROTO_ICMPV6 : IPPROTO_ICMP;
    CIcmpError error = openDatagramSocket(family, protocol);
    if (error.isError()) {
        // The datagram socket is refused when our group is outside the ping group
        // range; a raw socket still works with CAP_NET_RAW.
        error = openRawSocket(family, protocol);
        if (error.isError())
            return error;
    }
    configureSocket(family);
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CIcmpEchoClient::readPackets);
    return CIcmpError();
}

CIcmpError CIcmpEchoClient::openDatagramSocket(int family, int protocol)
{
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (fd < 0)
        return CIcmpError::system(errno);

    // The port of a ping socket is the echo identifier on the wire. Ask for the number
    // we drew; when it is taken let the kernel pick, and use whatever it gave us.
    sockaddr_storage local {};
    local.ss_family = sa_family_t(family);
    socklen_t length = family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (family == AF_INET6)
        reinterpret_cast<sockaddr_in6 &>(local).sin6_port = htons(m_identifier);
    else
        reinterpret_cast<sockaddr_in &>(local).sin_port = htons(m_identifier);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), length) != 0) {
        if (family == AF_INET6)
            reinterpret_cast<sockaddr_in6 &>(local).sin6_port = 0;
        else
            reinterpret_cast<sockaddr_in &>(local).sin_port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&local), length) != 0) {
            const int error = errno;
            ::close(fd);
            return CIcmpError::system(error);
        }
    }
    length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
        const int error = errno;
        ::close(fd);
        return CIcmpError::system(error);
    }
    m_identifier = portOf(local);
    m_socket = fd;
    m_socketKind = SocketKind::Datagram;
    return CIcmpError();
}

CIcmpError CIcmpEchoClient::openRawSocket(int family, int protocol)
{
    const int fd = ::socket(family, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        const int error = errno;
        if (error == EPERM || error == EACCES)
            return CIcmpError::system(error, noSocketReason());
        return CIcmpError::system(error);
    }
    // A raw socket sees every ICMP message of the host; let only echo replies through.
    if (family == AF_INET6) {
        icmp6_filter filter;
        ICMP6_FILTER_SETBLOCKALL(&filter);
        ICMP6_FILTER_SETPASS(ICMP6_ECHO_REPLY, &filter);
        ::setsockopt(fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter);
    } else {
        icmp_filter filter { ~(1u << ICMP_ECHOREPLY) };
        ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }
    m_socket = fd;
    m_socketKind = SocketKind::Raw;
    return CIcmpError();
}

void CIcmpEchoClient::configureSocket(int family)
{
    // Datagram sockets hand over no IP header, so the TTL and the IPv6 hop limit come
    // as ancillary data, like the kernel's receive stamp that round trips are taken from.
    const int on = 1;
    if (family == AF_INET6)
        ::setsockopt(m_socket, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on);
    else
        ::setsockopt(m_socket, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    PacketClock::enableReceiveTimestamps(m_socket);
}

void CIcmpEchoClient::sendPingWithData(const QByteArray &payload)
{
    const uint16_t sequenceNumber = m_nextSequenceNumber;
    const int family = hostAddressFamily();
    const QByteArray packet = CIcmpEchoPacket::echoRequest(
        family, m_identifier, sequenceNumber,
        payload.isNull() ? CIcmpEchoPacket::standardPayload(sequenceNumber, m_payloadSize) : payload);

    ssize_t written = -1;
    int error = EBADF;
    double sendTime = 0;
    if (m_socket >= 0) {
        sendTime = PacketClock::now();
        written = ::sendto(m_socket, packet.constData(), size_t(packet.size()), 0,
                           reinterpret_cast<const sockaddr *>(m_hostAddress.constData()),
                           socklen_t(m_hostAddress.size()));
        error = errno;
    }

    // Failed attempts use up their number too, so a late reply can never be mistaken
    // for the answer to a later request.
    m_nextSequenceNumber = uint16_t(sequenceNumber + 1);
    if (m_nextSequenceNumber == 0)
        m_wrapped = true;

    if (written < 0)
        emit packetSendFailed(packet, sequenceNumber, CIcmpError::system(error));
    else if (written != packet.size())
        emit packetSendFailed(packet, sequenceNumber, CIcmpError::system(ENOBUFS));
    else
        emit packetSent(packet, sequenceNumber, sendTime);
}

void CIcmpEchoClient::readPackets()
{
    // The notifier is level-triggered; drain what is queued so one wake-up serves all.
    while (m_socket >= 0) {
        QByteArray buffer(kReadBufferSize, Qt::Uninitialized);
        alignas(cmsghdr) char control[256];
        sockaddr_storage from {};
        iovec vector { buffer.data(), size_t(buffer.size()) };
        msghdr message {};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;

        const ssize_t count = ::recvmsg(m_socket, &message, 0);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                failWithError(CIcmpError::system(errno));
            return;
        }
        if (count == 0) {
            failWithError(CIcmpError::system(EPIPE));
            return;
        }

        int controlTtl = -1;
        for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            const bool ttl = header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_TTL;
            const bool hopLimit = header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_HOPLIMIT;
            if ((ttl || hopLimit) && header->cmsg_len >= CMSG_LEN(sizeof(int)))
                memcpy(&controlTtl, CMSG_DATA(header), sizeof(int));
        }
        buffer.resize(count);
        handlePacket(buffer, controlTtl, PacketClock::receiveTime(message));
    }
}

void CIcmpEchoClient::handlePacket(const QByteArray &data, int controlTtl, double receiveTime)
{
    const int family = hostAddressFamily();
    const bool withIpHeader = family == AF_INET && m_socketKind == SocketKind::Raw;
    CIcmpEchoPacket::Reply reply;
    if (CIcmpEchoPacket::checkReply(family, withIpHeader, data, m_identifier,
                                    m_nextSequenceNumber, m_wrapped, &reply)) {
        const int ttl = reply.headerTtl >= 0 ? reply.headerTtl : controlTtl;
        emit replyReceived(reply.icmp, reply.sequenceNumber, ttl, receiveTime);
    } else {
        emit unexpectedPacketReceived(data);
    }
}

void CIcmpEchoClient::failWithError(const CIcmpError &error)
{
    stop();
    emit failed(error);
}

void CIcmpEchoClient::closeSocket()
{
    closeWatchedSocket(m_socket, m_notifier);
}
