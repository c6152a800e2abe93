#pragma once

#include "engines/CPingWrapperOutputStream.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <functional>
#include <mutex>
#include <vector>

// Records what a ping run writes, from whichever thread it comes.
class PingRecorder : public CPingWrapperOutputStream
{
public:
    struct Line
    {
        QString text;
        int type;
        bool onMainThread;
    };

    void CPingWrapperOutputStreamString(const QString &text, int type) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.push_back({ text, type, QThread::currentThread() == qApp->thread() });
    }
    void CPingWrapperSelfStoped() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_selfStopped;
    }

    std::vector<Line> lines() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_lines;
    }
    int selfStopped() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_selfStopped;
    }
    bool hasLineContaining(const QString &part) const
    {
        for (const Line &line : lines()) {
            if (line.text.contains(part))
                return true;
        }
        return false;
    }
    // The whole transcript, one line after another.
    QString transcript() const
    {
        QString text;
        for (const Line &line : lines())
            text += line.text + QLatin1Char('\n');
        return text;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    int m_selfStopped = 0;
};

// Runs the event loop until condition holds or the time is up; the result says which.
inline bool waitUntil(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs every call already queued to this thread's event loop: a marker queued now runs
// after them. Once the thread that could queue more has ended, nothing else can arrive.
inline bool runQueuedCalls()
{
    bool reached = false;
    QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
    return waitUntil([&] { return reached; }, 10000);
}
