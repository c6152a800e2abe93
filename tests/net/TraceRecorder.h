#pragma once

#include "engines/CTraceRouteWrapperDelegate.h"
#include "net/PingRecorder.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QThread>
#include <atomic>
#include <mutex>
#include <vector>

// Records what a trace writes, from whichever thread it comes, and whether anything
// came after the test marked the trace cancelled.
class TraceRecorder : public CTraceRouteWrapperDelegate
{
public:
    void didTraceRouteWithMessage(const QString &message) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_fragments.push_back(message);
        m_afterCancel += m_cancelled ? 1 : 0;
    }
    void didTraceRouteEnd() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_ends.push_back(QThread::currentThread() == qApp->thread());
        m_fragmentsBeforeEnd = int(m_fragments.size());
        m_afterCancel += m_cancelled ? 1 : 0;
    }
    // Call right after cancelTraceRoute has returned.
    void markCancelled() { m_cancelled = true; }

    std::vector<QString> fragments() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_fragments;
    }
    QString transcript() const
    {
        QString text;
        for (const QString &fragment : fragments())
            text += fragment;
        return text;
    }
    // The transcript with every time written as "T ms", so that it can be compared.
    QString shape() const
    {
        static const QRegularExpression time(QStringLiteral("\\d+\\.\\d{3} ms"));
        return transcript().replace(time, QStringLiteral("T ms"));
    }
    int ends() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return int(m_ends.size());
    }
    // Whether the (first) end event came on the main thread.
    bool endOnMainThread() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return !m_ends.empty() && m_ends.front();
    }
    int fragmentsBeforeEnd() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_fragmentsBeforeEnd;
    }
    int afterCancel() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_afterCancel;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<QString> m_fragments;
    std::vector<bool> m_ends;
    int m_fragmentsBeforeEnd = -1;
    int m_afterCancel = 0;
    std::atomic<bool> m_cancelled { false };
};
