#pragma once

#include "CRunDelivery.h"
#include "CTraceRouteWrapperDelegate.h"
#include "CTraceTracker.h"
#include "TraceRouteAgentDelegate.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class QEventLoop;
class QThread;
class QTimer;

// Traces the route to one host on a thread of its own and writes it as transcript text
// in the classic layout: three probes per hop (probesPerHop), a one-second tick that finds
// probes unanswered after `timeout` seconds, and the trace ends at hop maxHops, when the
// target answers with
// port-unreachable, after a hop whose every answer was another unreachable, after more
// than max_e_ttl silent hops in a row, on an error (a hop none of whose probes could be
// sent included), or when cancelled. One driver serves one trace.
//
// Set hostName and outputDelegate, then startTraceRoute; cancelTraceRoute stops it. Both
// are called on the thread that owns the driver (the main thread).
class CTraceRouteWrapper : public TraceRouteAgentDelegate
{
public:
    CTraceRouteWrapper() = default;
    // Cancels the trace and waits for its thread, which may be inside a name lookup.
    ~CTraceRouteWrapper() override;
    CTraceRouteWrapper(const CTraceRouteWrapper &) = delete;
    CTraceRouteWrapper &operator=(const CTraceRouteWrapper &) = delete;

    // False, and nothing starts, without a host name or when this driver has already
    // been started. Returns at once; the trace goes on on subThread.
    bool startTraceRoute();
    // Detaches the output at once (nothing reaches it after this returns, not even an
    // end event already posted) and ends the trace on its thread. Does not wait.
    void cancelTraceRoute();

    // Transcript pieces, also used by the tests. Every answer is written as its time on
    // its hop's line, followed by its mark.
    struct Answer
    {
        QString mark;          // " !N", " ?", …; empty for time-exceeded and port unreachable
        bool endsTrace;        // port unreachable: the target itself answered
        bool unreachable;      // any other unreachable: the router could not forward the probe
    };
    static Answer classifyAnswer(bool isIPv6, int type, int code);
    static QString headerText(const QString &name, const QString &numeric, int maxHops);
    static QString indentForTTL(int ttl);
    static QString hopLineText(int ttl, const QString &host, const QString &ip, float rtt);
    static QString otherResponderText(const QString &host, const QString &ip, float rtt);
    static QString sameResponderText(float rtt);
    static QString timeoutText(bool hopHasEvents, int ttl);

    QString hostName;
    CTraceRouteWrapperDelegate *outputDelegate = nullptr;
    double timeout = 5.0;
    int probesPerHop = 3;
    int maxHops = 255;
    int max_e_ttl = 5;
    int ttl_first_no_response = 0;

    // While a trace is under way these belong to its thread.
    QThread *subThread = nullptr;
    TraceRouteAgent *routeAgent = nullptr;
    QTimer *sendTimer = nullptr;
    std::unique_ptr<CTraceTracker> tracker;

    // TraceRouteAgentDelegate, on the trace's thread.
    void traceRouteAgentWarningMessage(TraceRouteAgent *agent, const QString &message) override;
    void traceRouteAgentDidStartWithAddress(TraceRouteAgent *agent, const QByteArray &address) override;
    void traceRouteAgentDidFailWithError(TraceRouteAgent *agent, const CIcmpError &error) override;
    void traceRouteAgentDidSendPacket(TraceRouteAgent *agent, const QByteArray &packet) override;
    void traceRouteAgentDidFailToSendPacket(TraceRouteAgent *agent, const QByteArray &packet,
                                            const CIcmpError &error) override;
    void traceRouteAgentDidReceivePingResponsePacket(TraceRouteAgent *agent, const QByteArray &packet,
                                                     const QByteArray &address, const CTrackerItem &probe,
                                                     double receiveTime) override;

private:
    // Drives the event handling directly in the tests.
    friend struct TraceDriverProbe;

    // The output of the running trace. Recursive, so that an output may cancel the trace
    // from inside one of its calls. Shared with the end posted to the main thread, so
    // that the receiver may destroy this driver inside that call.
    struct Outlet
    {
        std::recursive_mutex mutex;
        CTraceRouteWrapperDelegate *receiver = nullptr;
    };

    void workerLoop();
    void sendDataPacket();
    void probeAccounted();
    // The answer's text; the responder's address and name are left in the tracker.
    QString answerText(const QByteArray &address, float rtt);
    void hopCompleted(bool targetAnswered);
    void tick();
    enum TextKind { Fragment, Failure };
    void output(const QString &text, const CToolEvent &event, TextKind kind = Fragment);
    void endOnThisThread();
    void postEndToMainThread();
    void finishTrace();

    std::shared_ptr<Outlet> m_outlet = std::make_shared<Outlet>();
    // Carries the end after the target's answer to the thread that owns the driver;
    // cancelTraceRoute cancels it. Made anew by startTraceRoute, since a cancel before
    // the start must not hold back that trace's end.
    std::unique_ptr<CRunDelivery> m_endDelivery = std::make_unique<CRunDelivery>();
    QEventLoop *m_loop = nullptr;
    std::atomic<bool> m_cancelled { false };
};
