#pragma once

#include "CHttpFetch.h"
#include "CServerMonitorAgentDelegate.h"
#include "platform/CUserDefaults.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

class CTaskItem;

// Watches one web address: a GET, the answer judged, one of four events, a pause of
// monitorTimeInterval counted from the end of the check, and again, until cancelled.
// At most one request is in flight: a check that outlasts the interval stops the timer
// (state 2) and the next check is scheduled when it ends. Everything runs on the main
// thread; the agent's own lock guards its state changes, and events are sent after the
// change is complete and the lock released, so a receiver may cancel or restart it.
class CServerMonitorAgent : public QObject
{
public:
    enum ExpectType : uint64_t { ExpectAnyAnswer = 0, ExpectSpecificContent = 1 };
    enum State : unsigned { Idle = 0, Checking = 1, CheckingTimerStopped = 2, Judged = 3 };

    CServerMonitorAgent();
    ~CServerMonitorAgent() override;

    static constexpr uint64_t defaultTimeInterval() { return 60; }
    static constexpr uint64_t defaultTimeout() { return 10; }

    // The tick: starts a check when idle; see the states above.
    void startMonitoring();
    // Stops everything: timer, request in flight, body; back to a first check, idle.
    void cancelMonitor();
    // A timer or a request in flight.
    bool isRunning() const;
    // Ends a check and schedules the next one.
    void loadEnd();
    void startTimerMonitor();
    // The five settings (interval, timeout, expected kind, content and its digest).
    void copySettings(const CServerMonitorAgent &from);
    // An address as it is shown, logged, stored or exported: without its user name and
    // password, which only the checks use. Readable by default; the banner shows the
    // address as it goes out (QUrl::FullyEncoded: percent-encoded, host in ASCII).
    static QString shownURL(const QUrl &url, QUrl::ComponentFormattingOptions form = QUrl::PrettyDecoded)
    {
        return url.toString(QUrl::RemoveUserInfo | form);
    }

    QUrl serverURL;
    uint64_t expectType = ExpectAnyAnswer;
    QString specificResponseString;   // null = none
    QString specificStringMD5;        // null = none
    uint64_t monitorTimeInterval = defaultTimeInterval();
    uint64_t monitorTimeout = defaultTimeout();
    // The bytes of an answer's body that a check reads and judges (the rest is not fetched).
    qint64 maxBodyBytes = CUserDefaults::monitorBodyLimitKiB() * 1024;
    CServerMonitorAgentDelegate *delegate = nullptr;
    CServerMonitorAgentDelegate *controller = nullptr;
    bool isFirstTime = true;
    bool isOK = false;
    unsigned monitorStateNumber = Idle;
    // The task that records this agent's run, so that a screen opened later goes on
    // writing the same log; the agent itself never touches it.
    std::shared_ptr<CTaskItem> task;
    // How long the last judged check took, from its request to its answer or failure.
    double lastCheckSeconds = 0;
    // The length of one second of interval and timeout; tests and benchmarks shorten it.
    std::chrono::milliseconds secondLength{1000};

private:
    enum class Event { None, Unexpected, ConnectionError, Restored, OK };
    void answered(const QByteArray &body);
    void failed(const QString &error);
    // Judges a whole answer under the lock; the event to send.
    Event judge(const QByteArray &body);
    void endCheck();
    void dropTimer();
    void send(Event event, const QString &error = {});

    mutable std::mutex m_lock;
    CHttpFetch m_connection;
    std::unique_ptr<QTimer> m_timer;
    QElapsedTimer m_checkClock;
};
