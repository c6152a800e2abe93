#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

// Reverse name lookups of device addresses, run off the UI thread so that a slow or silent
// name server never stalls it. At most kMaxRunning lookups run at once, each on a thread
// of its own started from the UI thread (so it shares that thread's network namespace);
// the others wait their turn. Every lookup has its own time-out counted from its request:
// when it passes, the lookup's answer is "no name", and a lookup still waiting then is
// never started. Answers reach the caller on the UI thread through the event queue.
class CDeviceNameLookups : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRunning = 8;
    static constexpr int kTimeoutMs = 2000;

    // The short name of a device (its reverse name up to the first "."); null when it has
    // none. Blocks; any thread.
    using Resolve = std::function<QString(const QString &address)>;
    static QString reverseName(const QString &address);

    explicit CDeviceNameLookups(Resolve resolve = &CDeviceNameLookups::reverseName, QObject *parent = nullptr);

    // Looks the address up; done gets the name (null for none) exactly once, later, on
    // this object's thread.
    void lookUp(const QString &address, std::function<void(const QString &name)> done);
    // True when no answer is due.
    bool isIdle() const { return m_due.isEmpty(); }

private:
    struct Request
    {
        QString address;
        std::function<void(const QString &)> done;
    };
    void startWaiting();
    void answered(quint64 id, const QString &name);
    void timedOut(quint64 id);

    Resolve m_resolve;
    QHash<quint64, Request> m_due;   // by request number: answers still owed
    std::deque<quint64> m_waiting;   // requests not started yet, oldest first
    quint64 m_nextId = 0;
    int m_running = 0;               // threads still inside a lookup
};
