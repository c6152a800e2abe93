#include "CDeviceNameLookups.h"

#include <QPointer>
#include <QTimer>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

namespace {

constexpr int kHostNameBufferSize = 1025;

} // namespace

CDeviceNameLookups::CDeviceNameLookups(Resolve resolve, QObject *parent)
    : QObject(parent), m_resolve(std::move(resolve))
{
}

QString CDeviceNameLookups::reverseName(const QString &address)
{
    addrinfo *results = nullptr;
    if (::getaddrinfo(address.toLatin1().constData(), nullptr, nullptr, &results) != 0)
        return QString();
    QString name;
    QList<QByteArray> asked;
    for (const addrinfo *result = results; result && name.isNull(); result = result->ai_next) {
        // The same address comes once per socket type; asking again gives the same answer.
        const QByteArray socketAddress(reinterpret_cast<const char *>(result->ai_addr), result->ai_addrlen);
        if (asked.contains(socketAddress))
            continue;
        asked.append(socketAddress);
        char host[kHostNameBufferSize] = {};
        if (::getnameinfo(result->ai_addr, result->ai_addrlen, host, sizeof host, nullptr, 0, NI_NAMEREQD) == 0)
            name = QString::fromUtf8(host).section(u'.', 0, 0);
    }
    ::freeaddrinfo(results);
    return name;
}

void CDeviceNameLookups::lookUp(const QString &address, std::function<void(const QString &name)> done)
{
    const quint64 id = m_nextId++;
    m_due.insert(id, {address, std::move(done)});
    m_waiting.push_back(id);
    QTimer::singleShot(kTimeoutMs, this, [this, id] { timedOut(id); });
    startWaiting();
}

void CDeviceNameLookups::startWaiting()
{
    while (m_running < kMaxRunning && !m_waiting.empty()) {
        const quint64 id = m_waiting.front();
        m_waiting.pop_front();
        const auto request = m_due.constFind(id);
        if (request == m_due.cend())
            continue;   // timed out while waiting
        ++m_running;
        // The answer comes back through the event queue; a lookup that outlives this
        // object (or its time-out) is dropped there.
        const QPointer<CDeviceNameLookups> self(this);
        std::thread([self, resolve = m_resolve, address = request->address, id] {
            const QString name = resolve(address);
            if (QObject *receiver = self.data()) {
                QMetaObject::invokeMethod(receiver, [self, id, name] {
                    if (self)
                        self->answered(id, name);
                }, Qt::QueuedConnection);
            }
        }).detach();
    }
}

void CDeviceNameLookups::answered(quint64 id, const QString &name)
{
    --m_running;
    if (const Request request = m_due.take(id); request.done)
        request.done(name);
    startWaiting();
}

void CDeviceNameLookups::timedOut(quint64 id)
{
    if (const Request request = m_due.take(id); request.done)
        request.done(QString());
}
