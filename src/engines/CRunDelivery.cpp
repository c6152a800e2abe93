#include "CRunDelivery.h"

#include <QMetaObject>
#include <QObject>

CRunDelivery::CRunDelivery()
    : m_context(new QObject)
{
}

CRunDelivery::~CRunDelivery()
{
    // The last owner may be the worker thread, so the context goes by its own thread.
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_context)
        m_context->deleteLater();
}

void CRunDelivery::post(std::function<void()> call)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_context)
        return;
    QMetaObject::invokeMethod(
        m_context,
        [cancelled = m_cancelled, call = std::move(call)] {
            if (!*cancelled)
                call();
        },
        Qt::QueuedConnection);
}

void CRunDelivery::cancel()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    *m_cancelled = true;
    if (m_context)
        m_context->deleteLater();
    m_context = nullptr;
}
