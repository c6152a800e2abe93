#include "CDeviceNameLookups.h"

#include <QPointer>
#include <QTimer>
#include <thread>

CDeviceNameLookups::CDeviceNameLookups(int timeoutMs, QObject *parent) : QObject(parent), m_timeoutMs(timeoutMs) {}

void CDeviceNameLookups::start(std::function<void()> work, std::function<void(bool answered)> finish)
{
    const quint64 id = m_nextId++;
    m_due.insert(id, {std::move(work), std::move(finish)});
    QTimer::singleShot(m_timeoutMs, this, [this, id] { timedOut(id); });
    m_runs.add([this, id] { run(id); });
}

void CDeviceNameLookups::run(quint64 id)
{
    const auto request = m_due.constFind(id);
    if (request == m_due.cend()) {
        m_runs.ended();   // timed out while waiting: never started
        return;
    }
    // The answer comes back through the event queue; a lookup that outlives this object
    // (or its time-out) is dropped there.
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

void CDeviceNameLookups::answered(quint64 id)
{
    m_runs.ended();
    if (const Request request = m_due.take(id); request.finish)
        request.finish(true);
}

void CDeviceNameLookups::timedOut(quint64 id)
{
    if (const Request request = m_due.take(id); request.finish)
        request.finish(false);
}
