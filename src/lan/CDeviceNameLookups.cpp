#include "CDeviceNameLookups.h"

#include <QPointer>
#include <QTimer>
#include <thread>

CDeviceNameLookups::CDeviceNameLookups(int timeoutMs, QObject *parent) : QObject(parent), m_timeoutMs(timeoutMs) {}

void CDeviceNameLookups::start(std::function<void()> work, std::function<void(bool answered)> finish)
{
    const quint64 id = m_nextId++;
    m_due.insert(id, {std::move(work), std::move(finish)});
    m_waiting.push_back(id);
    QTimer::singleShot(m_timeoutMs, this, [this, id] { timedOut(id); });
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
        std::thread([self, work = request->work, id] {
            work();
            if (QObject *receiver = self.data()) {
                QMetaObject::invokeMethod(receiver, [self, id] {
                    if (self)
                        self->answered(id);
                }, Qt::QueuedConnection);
            }
        }).detach();
    }
}

void CDeviceNameLookups::answered(quint64 id)
{
    --m_running;
    if (const Request request = m_due.take(id); request.finish)
        request.finish(true);
    startWaiting();
}

void CDeviceNameLookups::timedOut(quint64 id)
{
    if (const Request request = m_due.take(id); request.finish)
        request.finish(false);
}
