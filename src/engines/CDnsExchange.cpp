#include "CDnsExchange.h"

#include "Common/Logging.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QtEndian>
#include <arpa/nameser.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kHeaderSize = 12;
constexpr int kMaxNameBytes = 255;
constexpr int kMaxLabelBytes = 63;
constexpr quint16 kFlagsRecursionDesired = 0x0100;

QByteArray bigEndian16(quint16 value)
{
    const quint16 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), 2);
}

quint16 read16(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// Closes the socket when it goes out of scope.
class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool readableBefore(int fd, const QDeadlineTimer &deadline)
{
    pollfd wanted{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&wanted, 1, int(std::max<qint64>(0, deadline.remainingTime())));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Exactly size bytes from a stream, or false when they do not come before the deadline.
bool readExactly(int fd, char *into, qsizetype size, const QDeadlineTimer &deadline)
{
    while (size > 0) {
        if (!readableBefore(fd, deadline))
            return false;
        const ssize_t got = ::recv(fd, into, size_t(size), 0);
        if (got <= 0)
            return false;
        into += got;
        size -= got;
    }
    return true;
}

QByteArray overTcp(const CDnsExchange::Server &server, const QByteArray &query, const QDeadlineTimer &deadline)
{
    const Socket socket(CDnsExchange::connectedSocket(server, SOCK_STREAM, deadline));
    const QByteArray framed = bigEndian16(quint16(query.size())) + query;
    if (socket.fd() < 0 || ::send(socket.fd(), framed.constData(), size_t(framed.size()), MSG_NOSIGNAL) != framed.size())
        return {};
    char length[2];
    if (!readExactly(socket.fd(), length, 2, deadline))
        return {};
    QByteArray reply(qFromBigEndian<quint16>(length), Qt::Uninitialized);
    if (!readExactly(socket.fd(), reply.data(), reply.size(), deadline) || !CDnsExchange::answers(reply, query))
        return {};
    return reply;
}

bool truncated(const QByteArray &reply)
{
    return read16(reply, 2) & 0x0200;
}

} // namespace

int CDnsExchange::connectedSocket(const Server &server, int type, const QDeadlineTimer &deadline)
{
    sockaddr_storage address{};
    socklen_t length = 0;
    if (server.address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(server.port);
        v4->sin_addr.s_addr = htonl(server.address.toIPv4Address());
        length = sizeof *v4;
    } else {
        auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(server.port);
        const Q_IPV6ADDR bytes = server.address.toIPv6Address();
        std::memcpy(&v6->sin6_addr, bytes.c, sizeof bytes.c);
        v6->sin6_scope_id = server.address.scopeId().toUInt();
        length = sizeof *v6;
    }
    const int fd = ::socket(address.ss_family, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A blocking connect gives up after the send time-out.
    const qint64 remaining = std::max<qint64>(1, deadline.remainingTime());
    const timeval limit{time_t(remaining / 1000), suseconds_t(remaining % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<CDnsExchange::Server> CDnsExchange::parseServer(const QString &text)
{
    QHostAddress whole(text);
    if (!whole.isNull())
        return Server{whole, 53};
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    QString host = text.left(colon);
    const bool bracketed = host.startsWith(u'[') && host.endsWith(u']');
    if (bracketed)
        host = host.mid(1, host.size() - 2);
    bool isNumber = false;
    const uint port = text.mid(colon + 1).toUInt(&isNumber);
    const QHostAddress address(host);
    // An IPv6 address with a port needs its brackets; one without reads whole above.
    if (address.isNull() || !isNumber || port == 0 || port > 65535
        || (address.protocol() == QAbstractSocket::IPv6Protocol) != bracketed)
        return std::nullopt;
    return Server{address, quint16(port)};
}

QList<CDnsExchange::Server> CDnsExchange::systemServers(Patience *patience)
{
    // The resolver state is per thread; a fresh thread initialises its own.
    if (!(_res.options & RES_INIT) && res_init() != 0)
        return {};
    patience->timeoutMs = std::max(1, _res.retrans) * 1000;
    patience->attempts = std::max(1, _res.retry);
    QList<Server> servers;
    for (int index = 0; index < _res.nscount; ++index) {
        // IPv6 servers live beside the IPv4 list, whose entry is then left unused.
        const sockaddr *address = _res._u._ext.nsaddrs[index]
            ? reinterpret_cast<const sockaddr *>(_res._u._ext.nsaddrs[index])
            : reinterpret_cast<const sockaddr *>(&_res.nsaddr_list[index]);
        QHostAddress host(address);
        if (host.isNull())
            continue;
        const quint16 port = address->sa_family == AF_INET6
            ? ntohs(reinterpret_cast<const sockaddr_in6 *>(address)->sin6_port)
            : ntohs(reinterpret_cast<const sockaddr_in *>(address)->sin_port);
        servers.append({host, port ? port : quint16(53)});
    }
    return servers;
}

QByteArray CDnsExchange::queryMessage(quint16 id, const QByteArray &name, quint16 type)
{
    QByteArray labels = name.endsWith('.') ? name.chopped(1) : name;
    if (labels.isEmpty())
        return {};
    QByteArray wire;
    for (const QByteArray &label : labels.split('.')) {
        if (label.isEmpty() || label.size() > kMaxLabelBytes)
            return {};
        wire += char(label.size()) + label;
    }
    wire += '\0';
    if (wire.size() > kMaxNameBytes)
        return {};
    return bigEndian16(id) + bigEndian16(kFlagsRecursionDesired) + bigEndian16(1) + QByteArray(6, '\0') + wire
        + bigEndian16(type) + bigEndian16(ns_c_in);
}

QByteArray CDnsExchange::exchangeOverUdp(const Server &server, const QByteArray &query, const QDeadlineTimer &deadline,
                                         const std::function<bool(const QByteArray &)> &accepts)
{
    const Socket socket(connectedSocket(server, SOCK_DGRAM, deadline));
    if (socket.fd() < 0 || ::send(socket.fd(), query.constData(), size_t(query.size()), 0) != query.size())
        return {};
    QByteArray reply(65535, Qt::Uninitialized);
    while (readableBefore(socket.fd(), deadline)) {
        const ssize_t got = ::recv(socket.fd(), reply.data(), size_t(reply.size()), 0);
        if (got < 0 && errno != EINTR && errno != EAGAIN)
            return {};   // e.g. the port is closed (ICMP unreachable)
        if (got >= 0 && accepts(reply.left(got)))
            return reply.left(got);
    }
    return {};
}

bool CDnsExchange::answers(const QByteArray &reply, const QByteArray &query)
{
    // The question follows the header in both; a server repeats it, perhaps in other
    // letter case.
    const qsizetype question = query.size() - kHeaderSize;
    return reply.size() >= query.size() && read16(reply, 0) == read16(query, 0) && (read16(reply, 2) & 0x8000)
        && read16(reply, 4) == 1
        && reply.mid(kHeaderSize, question).compare(query.mid(kHeaderSize, question), Qt::CaseInsensitive) == 0;
}

QString CDnsExchange::rcodeName(int rcode)
{
    static const char *const kNames[] = {"NOERROR", "FORMERR", "SERVFAIL", "NXDOMAIN", "NOTIMP", "REFUSED"};
    if (rcode >= 0 && rcode < int(std::size(kNames)))
        return QString::fromLatin1(kNames[rcode]);
    return QStringLiteral("RCODE %1").arg(rcode);
}

CDnsExchange::Result CDnsExchange::ask(const QList<Server> &servers, const QByteArray &name, quint16 type, bool tcp,
                                       const Patience &patience)
{
    const QByteArray query = queryMessage(quint16(QRandomGenerator::global()->bounded(0x10000)), name, type);
    if (query.isEmpty())
        return {Outcome::InvalidName, {}, 0};
    Result kept;
    for (const Server &server : servers) {
        for (int attempt = 0; attempt < patience.attempts; ++attempt) {
            const QDeadlineTimer deadline(patience.timeoutMs);
            QByteArray reply = tcp ? overTcp(server, query, deadline)
                                   : exchangeOverUdp(server, query, deadline, [&query](const QByteArray &answer) {
                                         return answers(answer, query);
                                     });
            if (!reply.isEmpty() && !tcp && truncated(reply))
                reply = overTcp(server, query, QDeadlineTimer(patience.timeoutMs));
            if (reply.isEmpty())
                continue;
            const int rcode = read16(reply, 2) & 0x000f;
            qCDebug(lcDns) << "answer of" << server.address << "rcode" << rcode;
            kept = {Outcome::Answered, reply, rcode};
            if (rcode != ns_r_servfail && rcode != ns_r_refused && rcode != ns_r_notimpl)
                return kept;
            break;   // this server failed; the next one may know
        }
    }
    return kept;
}
