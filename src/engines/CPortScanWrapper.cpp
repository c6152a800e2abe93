#include "CPortScanWrapper.h"

#include "CAsyncHostLookup.h"
#include "Common/Logging.h"
#include "WatchedSocket.h"

#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <netdb.h>
#include <netinet/in.h>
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
QByteArray withPort(QByteArray address, uint16_t port)
{
    auto *family = reinterpret_cast<sockaddr *>(address.data());
    if (family->sa_family == AF_INET && size_t(address.size()) >= sizeof(sockaddr_in))
        reinterpret_cast<sockaddr_in *>(address.data())->sin_port = htons(port);
    else if (family->sa_family == AF_INET6 && size_t(address.size()) >= sizeof(sockaddr_in6))
        reinterpret_cast<sockaddr_in6 *>(address.data())->sin6_port = htons(port);
    return address;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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
    ++m_probe;
    m_reported = true;
    m_timeout.stop();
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
        const QByteArray address = withPort(m_addresses.at(m_nextAddress++), m_port);
        const auto *target = reinterpret_cast<const sockaddr *>(address.constData());
        m_socket = ::socket(target->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_socket >= 0 && ::connect(m_socket, target, socklen_t(address.size())) == 0) {
            deliver(true, QString());
            return;
        }
        if (m_socket >= 0 && errno == EINPROGRESS) {
            if (!m_timeout.isActive())
                m_timeout.start();   // from the first attempt that has to wait
            m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Write, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &CPortScanWrapper::attemptFinished);
            return;
        }
        // Refused at once (as loopback does), unreachable, or no socket of that family.
        lastError = systemError(errno);
        closeSocket();
    }
    deliver(false, lastError);
}

void CPortScanWrapper::attemptFinished()
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error == 0)
        deliver(true, QString());   // nothing is sent or read: the connection is closed at once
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
    const quint64 probe = m_probe;
    QMetaObject::invokeMethod(this, [this, probe, opened, error] {
        if (probe != m_probe)
            return;   // a later probe or a cancel has replaced this one
        if (opened)
            delegate->didConnectPort();
        else
            delegate->didFailedToConnectPort(error);
    }, Qt::QueuedConnection);
}

QString CPortScanWrapper::getMappedPortName(long port)
{
    for (const PortName &row : kPortNames) {
        if (long(row.port) == port)
            return QStringLiteral("(%1)").arg(QString::fromLatin1(row.name));
    }
    return QString();
}
