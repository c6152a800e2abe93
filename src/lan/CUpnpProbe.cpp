#include "CUpnpProbe.h"

#include "CLanTestGuard.h"
#include "engines/CDnsExchange.h"
#include "engines/CHttpFetch.h"

#include <QNetworkProxy>
#include <QTimer>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kHttpOk = 200;

// The lines of the reply up to the empty line that ends its header block, each without
// its line end.
QList<QByteArrayView> headerLines(QByteArrayView reply)
{
    QList<QByteArrayView> lines;
    while (!reply.isEmpty()) {
        const qsizetype end = reply.indexOf('\n');
        QByteArrayView line = end < 0 ? reply : reply.first(end);
        reply = end < 0 ? QByteArrayView() : reply.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        lines.append(line);
    }
    return lines;
}

bool isSuccessStatusLine(QByteArrayView line)
{
    const QList<QByteArray> parts = line.toByteArray().simplified().split(' ');
    return parts.size() >= 2 && parts[0].startsWith("HTTP/1.") && parts[1] == QByteArray::number(kHttpOk);
}

} // namespace

CUpnpProbe::CUpnpProbe(QObject *parent) : QObject(parent)
{
    // A device on the link is asked directly, never through a proxy.
    m_access.setProxy(QNetworkProxy::NoProxy);
}

QByteArray CUpnpProbe::searchRequest(const QHostAddress &device)
{
    const QString host = device.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(device.toString())
        : device.toString();
    return "M-SEARCH * HTTP/1.1\r\n"
           "HOST: " + host.toLatin1() + ':' + QByteArray::number(kSsdpPort) + "\r\n"
           "MAN: \"ssdp:discover\"\r\n"
           "MX: 1\r\n"
           "ST: upnp:rootdevice\r\n"
           "\r\n";
}

QUrl CUpnpProbe::locationInReply(const QByteArray &reply)
{
    if (reply.size() > kMaxReplyBytes)
        return {};
    const QList<QByteArrayView> lines = headerLines(reply);
    if (lines.isEmpty() || !isSuccessStatusLine(lines.first()))
        return {};
    QByteArrayView location;
    int locations = 0;
    for (const QByteArrayView line : lines.sliced(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return {};   // not a header line
        if (line.first(colon).trimmed().compare("LOCATION", Qt::CaseInsensitive) == 0) {
            location = line.sliced(colon + 1).trimmed();
            ++locations;
        }
    }
    if (locations != 1 || location.size() > kMaxLocationLength)
        return {};
    const QUrl url(QString::fromLatin1(location), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    return url;
}

bool CUpnpProbe::isFetchable(const QUrl &location, const QHostAddress &device)
{
    // Only a numeric host can be compared without a name lookup; a name never matches.
    return location.isValid() && location.scheme() == u"http" && location.userInfo().isEmpty() && !device.isNull()
        && QHostAddress(location.host()) == device;
}

void CUpnpProbe::probe(const QString &address, Done done)
{
    const quint64 id = m_nextId++;
    m_due.insert(id, {QHostAddress(address), std::move(done)});
    m_runs.add([this, id] { start(id); });
}

void CUpnpProbe::start(quint64 id)
{
    Probe &probe = m_due[id];
    QTimer::singleShot(kTimeoutMs, this, [this, id] { finish(id, {}); });
    if (probe.address.isNull() || CLanTestGuard::refuses()) {
        finishLater(id);
        return;
    }
    // A connected socket hears only the device, and hears at once when the device refuses
    // the port (most devices do not speak SSDP): the probe then ends without waiting.
    probe.socket = CDnsExchange::connectedSocket({probe.address, kSsdpPort}, SOCK_DGRAM, QDeadlineTimer(kTimeoutMs));
    const QByteArray request = searchRequest(probe.address);
    if (probe.socket < 0 || ::send(probe.socket, request.constData(), size_t(request.size()), MSG_DONTWAIT) != request.size()) {
        finishLater(id);
        return;
    }
    probe.readable = new QSocketNotifier(probe.socket, QSocketNotifier::Read, this);
    connect(probe.readable, &QSocketNotifier::activated, this, [this, id] { readAnswers(id); });
}

void CUpnpProbe::readAnswers(quint64 id)
{
    const auto probe = m_due.find(id);
    if (probe == m_due.end() || probe->fetch)
        return;
    // Read one byte past the cap, so that a larger answer is seen and refused.
    QByteArray answer(kMaxReplyBytes + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t size = ::recv(probe->socket, answer.data(), size_t(answer.size()), MSG_DONTWAIT);
        if (size < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                finishLater(id);   // refused, or the device is unreachable
            if (errno != EINTR)
                return;
            continue;
        }
        if (const QUrl location = locationInReply(answer.first(size));
            isFetchable(location, probe->address)) {
            fetchDescription(*probe, id, location);
            return;
        }
    }
}

CUpnpProbe::~CUpnpProbe()
{
    for (Probe &probe : m_due)
        closeSocket(probe);
}

void CUpnpProbe::closeSocket(Probe &probe)
{
    if (probe.readable) {
        probe.readable->setEnabled(false);
        probe.readable->deleteLater();
        probe.readable = nullptr;
    }
    if (probe.socket >= 0)
        ::close(probe.socket);
    probe.socket = -1;
}

void CUpnpProbe::fetchDescription(Probe &probe, quint64 id, const QUrl &location)
{
    closeSocket(probe);
    probe.fetch = new CHttpFetch(
        [this, id](const QByteArray &body) {
            const auto answered = m_due.constFind(id);
            const bool ok = answered != m_due.cend() && answered->fetch->status() == kHttpOk;
            finish(id, ok ? CUpnpDescription::fromDocument(body) : CUpnpDescription {});
        },
        [this, id](const QString &) { finish(id, {}); }, &m_access);
    probe.fetch->setParent(this);
    probe.fetch->setFollowRedirects(false);
    // One byte past the cap, so that a larger document is seen and refused.
    probe.fetch->start(location, std::chrono::milliseconds(kTimeoutMs), CUpnpDescription::kMaxDocumentBytes + 1);
}

void CUpnpProbe::finish(quint64 id, const CUpnpDescription &description)
{
    const auto due = m_due.find(id);
    if (due == m_due.end())
        return;
    Probe probe = *due;
    m_due.erase(due);
    // Either may be the sender of the call that ends here: both go on the next turn.
    closeSocket(probe);
    if (probe.fetch) {
        probe.fetch->cancel();
        probe.fetch->deleteLater();
    }
    probe.done(description);
    m_runs.ended();
}

void CUpnpProbe::finishLater(quint64 id)
{
    QMetaObject::invokeMethod(this, [this, id] { finish(id, {}); }, Qt::QueuedConnection);
}
