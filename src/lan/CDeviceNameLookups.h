#pragma once

#include "CBoundedRuns.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

// Lookups about devices (their names, by one source each), run off the UI thread so that
// a slow or silent peer never stalls it. At most kMaxRunning lookups run at once, each on
// a thread of its own started from the UI thread (so it shares that thread's network
// namespace); the others wait their turn. Every lookup has the time-out given here,
// counted from its request: when it passes, the lookup's answer is the empty result, and
// a lookup still waiting then is never started. Answers reach the caller on the UI
// thread through the event queue.
class CDeviceNameLookups : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRunning = 8;

    explicit CDeviceNameLookups(int timeoutMs, QObject *parent = nullptr);

    // Runs work (blocking; on a thread of its own); done gets its result, or Result()
    // after the time-out, exactly once, later, on this object's thread.
    template <typename Result>
    void lookUp(std::function<Result()> work, std::function<void(const Result &)> done)
    {
        // Written by the lookup's thread before its answer is queued; read only then.
        auto result = std::make_shared<Result>();
        start([work = std::move(work), result] { *result = work(); },
              [done = std::move(done), result](bool answered) { done(answered ? *result : Result()); });
    }
    // True when no answer is due.
    bool isIdle() const { return m_due.isEmpty(); }

private:
    struct Request
    {
        std::function<void()> work;
        std::function<void(bool answered)> finish;
    };
    void start(std::function<void()> work, std::function<void(bool answered)> finish);
    void run(quint64 id);
    void answered(quint64 id);
    void timedOut(quint64 id);

    const int m_timeoutMs;
    QHash<quint64, Request> m_due;   // by request number: answers still owed
    CBoundedRuns m_runs {kMaxRunning};   // a place per thread still inside a lookup
    quint64 m_nextId = 0;
};
