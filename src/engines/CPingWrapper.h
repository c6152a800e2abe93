#pragma once

#include "CIcmpError.h"
#include "CPingWrapperOutputStream.h"
#include "tagPingWrapper_Tracker.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>

class CIcmpEchoClient;
class QEventLoop;
class QThread;
class QTimer;

// Pings one host once a second (intervalSeconds) on a worker thread of its own, at most
// one request outstanding, and writes each reply, time-out and failure as a transcript
// line. One
// engine serves one run: runPingWithHost starts it, stopPing ends it and prints the
// statistics. Both are called on the thread that owns the engine (the main thread).
class CPingWrapper
{
public:
    CPingWrapper() = default;
    ~CPingWrapper();
    CPingWrapper(const CPingWrapper &) = delete;
    CPingWrapper &operator=(const CPingWrapper &) = delete;

    void setOutStream(CPingWrapperOutputStream *stream) { outStream = stream; }
    // A null host is ignored. Returns at once; the run goes on on subThread.
    void runPingWithHost(const QString &host);
    // Detaches the receiver, ends the worker and then, when the client had started and
    // the run had not ended itself, writes the statistics block.
    void stopPing();

    // The text a user sees for a client failure.
    static QString shortErrorFromError(const CIcmpError &error);
    // The short error text of a host name the resolver rejected.
    static QString invalidHostText();

    // Set before runPingWithHost. A request unanswered after replyTimeoutSeconds is given
    // up at the next tick.
    double intervalSeconds = 1.0;
    int payloadSize = 56;
    double replyTimeoutSeconds = 2.0;

    // While a run is under way, everything below except outStream belongs to the worker.
    QThread *subThread = nullptr;
    tagPingWrapper_Tracker *ping_tracker = nullptr;
    QString hostName;
    QString destinationIP;
    CPingWrapperOutputStream *outStream = nullptr;
    CIcmpEchoClient *pinger = nullptr;
    QTimer *sendTimer = nullptr;

private:
    // Worker thread.
    void workerLoop();
    void clientStarted(const QByteArray &address);
    void tick();
    void requestSent(quint16 sequenceNumber, double sendTime);
    void sendFailed(const CIcmpError &error);
    void replyReceived(const QByteArray &packet, quint16 sequenceNumber, int ttl, double receiveTime);
    void clientFailed(const CIcmpError &error);
    void output(const QString &text, int type, const CToolEvent &event);

    QString statisticsText() const;
    CToolEvent statisticsEvent() const;

    // The receiver of the current run; stopPing clears it before anything else, so a
    // stopped run cannot reach its receiver any more.
    std::mutex m_outMutex;
    CPingWrapperOutputStream *m_runStream = nullptr;
    QEventLoop *m_loop = nullptr;
    std::atomic<bool> m_cancelled { false };
    bool m_endedBySelf = false;
};
