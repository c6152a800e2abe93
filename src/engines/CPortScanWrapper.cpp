#include "CPortScanWrapper.h"

#include "CAsyncHostLookup.h"
#include "Common/Logging.h"
#include "WatchedSocket.h"

#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

struct PortName
{
    char name[16];
    uint32_t port;
};

// The transcript's names for well-known ports; the system's services database is not
// consulted.
constexpr PortName kPortNames[] = {
    {"ECHO", 7},     {"FTP", 21},      {"SSH/SFTP", 22},    {"Telnet", 23},   {"SMTP", 25},   {"HTTP", 80},
    {"POP3", 110},   {"SFTP", 115},    {"NNTP", 119},       {"NTP", 123},     {"IMAP", 143},  {"HTTPS", 443},
    {"PRINTER", 515}, {"SUBMISSION", 587}, {"IMAPS", 993}, {"POP3S", 995},  {"PPTP", 1723},
};
static_assert(std::size(kPortNames) == 17);

// A copy of the socket address with its port set.
sockaddr_storage withPort(const QByteArray &address, uint16_t port)
{
    sockaddr_storage target{};
    std::memcpy(&target, address.constData(), std::min(size_t(address.size()), sizeof target));
    if (target.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in &>(target).sin_port = htons(port);
    else if (target.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6 &>(target).sin6_port = htons(port);
    return target;
}

// The error of the socket's finished connection attempt; 0 when it connected.
int socketError(int socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

// Where a connection attempt stands now: loopback and near hosts have mostly answered
// by the time connect() returns, and only an attempt still without an answer
// (EINPROGRESS) is waited for on the event loop. A refusal is already recorded on the
// socket, so most closed ports need no poll().
int attemptState(int socket)
{
    if (const int error = socketError(socket); error != 0)
        return error;
    pollfd answer{socket, POLLOUT, 0};
    return ::poll(&answer, 1, 0) == 1 ? socketError(socket) : EINPROGRESS;
}

// The system's text for an error; a scan (on the main thread) meets the same few errors
// again and again.
QString systemError(int error)
{
    static int lastError = 0;
    static QString lastText;
    if (error != lastError) {
        lastError = error;
        lastText = QString::fromLocal8Bit(std::strerror(error));
    }
    return lastText;
}

} // namespace

CPortScanWrapper::CPortScanWrapper(CPortScanWrapperDelegate *delegate) : delegate(delegate)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMs);
    m_timeout.setTimerType(Qt::PreciseTimer);
    connect(&m_timeout, &QTimer::timeout, this, [this] { deliver(false, QStringLiteral("timed out")); });
}

CPortScanWrapper::~CPortScanWrapper()
{
    cancel();
}

bool CPortScanWrapper::scanHost(const QString &host, uint16_t port)
{
    cancel();
    m_reported = false;
    m_port = port;
    if (host.isEmpty()) {
        deliver(false, QStringLiteral("no host"));
        return false;
    }
    qCDebug(lcPortScan) << "probing" << host << "port" << port;
    if (host == m_cachedName && m_cachedAt.isValid() && !m_cachedAt.hasExpired(kNameCacheMs)) {
        resolved(0, m_cachedAddresses);
    } else if (const std::optional<QByteArray> address = CAsyncHostLookup::numericAddress(host)) {
        remember(host, {*address});
        resolved(0, m_cachedAddresses);
    } else {
        m_lookup = std::make_unique<CAsyncHostLookup>(host, this, [this, host](const CAsyncHostLookup::Result &result) {
            if (result.failure == 0)
                remember(host, result.addresses);
            resolved(result.failure, result.addresses);
        });
    }
    return true;
}

void CPortScanWrapper::remember(const QString &host, const QList<QByteArray> &addresses)
{
    m_cachedName = host;
    m_cachedAddresses = addresses;
    m_cachedAt.start();
}

void CPortScanWrapper::cancel()
{
    m_reported = true;
    m_timeout.stop();
    m_outcome.stop();   // an outcome not handed over yet is dropped
    m_lookup.reset();
    closeSocket();
}

void CPortScanWrapper::resolved(int failure, const QList<QByteArray> &addresses)
{
    if (failure != 0 || addresses.isEmpty()) {
        deliver(false, QString::fromLocal8Bit(::gai_strerror(failure != 0 ? failure : EAI_NONAME)));
        return;
    }
    m_addresses = addresses;
    m_nextAddress = 0;
    attemptNext(QString());
}

void CPortScanWrapper::attemptNext(QString lastError)
{
    closeSocket();
    while (m_nextAddress < m_addresses.size()) {
        const QByteArray &address = m_addresses.at(m_nextAddress++);
        const sockaddr_storage target = withPort(address, m_port);
        m_socket = ::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int error = m_socket < 0 ? errno : 0;
        if (error == 0 && ::connect(m_socket, reinterpret_cast<const sockaddr *>(&target), socklen_t(address.size())) != 0)
            error = errno == EINPROGRESS ? attemptState(m_socket) : errno;
        if (error == 0) {
            deliver(true, QString());   // nothing is sent or read: the connection is closed at once
            return;
        }
        if (error == EINPROGRESS) {
            if (!m_timeout.isActive())
                m_timeout.start();   // from the first attempt that has to wait
            m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Write, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &CPortScanWrapper::attemptFinished);
            return;
        }
        // Refused, unreachable, or no socket of that family: the next address, if any.
        lastError = systemError(error);
        closeSocket();
    }
    deliver(false, lastError);
}

void CPortScanWrapper::attemptFinished()
{
    const int error = socketError(m_socket);
    if (error == 0)
        deliver(true, QString());
    else
        attemptNext(systemError(error));
}

void CPortScanWrapper::closeSocket()
{
    closeWatchedSocket(m_socket, m_notifier);
}

void CPortScanWrapper::deliver(bool opened, const QString &error)
{
    if (m_reported)
        return;
    m_reported = true;
    m_timeout.stop();
    closeSocket();
    qCDebug(lcPortScan) << (opened ? QStringLiteral("open") : error);
    m_outcomeOpened = opened;
    m_outcomeError = error;
    m_outcome.start(0, this);
}

void CPortScanWrapper::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_outcome.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_outcome.stop();
    handOver();
}

void CPortScanWrapper::handOver()
{
    if (m_outcomeOpened)
        delegate->didConnectPort();
    else
        delegate->didFailedToConnectPort(m_outcomeError);
}

QString CPortScanWrapper::getMappedPortName(long port)
{
    for (const PortName &row : kPortNames) {
        if (long(row.port) == port)
            return QStringLiteral("(%1)").arg(QString::fromLatin1(row.name));
    }
    return QString();
}
