#include "CPortScanWrapper.h"

#include "Common/Logging.h"

#include <QTcpSocket>
#include <iterator>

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

} // namespace

CPortScanWrapper::CPortScanWrapper(CPortScanWrapperDelegate *delegate) : delegate(delegate)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMs);
    m_timeout.setTimerType(Qt::PreciseTimer);
    connect(&m_timeout, &QTimer::timeout, this, [this] { deliver(false, QStringLiteral("timed out"), true); });
}

CPortScanWrapper::~CPortScanWrapper() = default;

bool CPortScanWrapper::scanHost(const QString &host, uint16_t port)
{
    cancel();
    m_reported = false;
    if (host.isEmpty()) {
        deliver(false, QStringLiteral("no host"), false);
        return false;
    }
    qCDebug(lcPortScan) << "probing" << host << "port" << port;
    scanSocket = std::make_unique<QTcpSocket>();
    QTcpSocket *socket = scanSocket.get();
    connect(socket, &QAbstractSocket::hostFound, &m_timeout, qOverload<>(&QTimer::start));
    connect(socket, &QAbstractSocket::connected, this, &CPortScanWrapper::connected);
    // The attempt is over when the error comes; closing the socket inside that signal
    // would make the socket try again.
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, socket] { deliver(false, socket->errorString(), false); });
    socket->connectToHost(host, port);
    return true;
}

void CPortScanWrapper::cancel()
{
    ++m_probe;
    m_reported = true;
    m_timeout.stop();
    // Outcomes reach the delegate from the event loop, never inside a socket signal, so
    // the socket can go at once.
    scanSocket.reset();
}

void CPortScanWrapper::connected()
{
    // Nothing is sent or read: the connection is closed at once.
    deliver(true, QString(), true);
}

void CPortScanWrapper::deliver(bool opened, const QString &error, bool closeSocket)
{
    if (m_reported)
        return;
    m_reported = true;
    m_timeout.stop();
    qCDebug(lcPortScan) << (opened ? QStringLiteral("open") : error);
    if (scanSocket) {
        scanSocket->disconnect();
        if (closeSocket)
            scanSocket->abort();
    }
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
