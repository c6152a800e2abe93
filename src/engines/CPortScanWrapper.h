#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

class CAsyncHostLookup;
class QSocketNotifier;

// The outcome of one probe.
struct CScanPortItem
{
    long port = 0;
    bool opened = false;
};

// Receives the outcome of each probe on the main thread. Both operations are optional:
// a receiver overrides the ones it wants.
class CPortScanWrapperDelegate
{
public:
    virtual ~CPortScanWrapperDelegate() = default;
    // The connection succeeded (and was closed at once).
    virtual void didConnectPort() {}
    // Refused, unreachable, no answer within the time-out, or the name did not resolve.
    virtual void didFailedToConnectPort(const QString &error) { Q_UNUSED(error) }
};

// One TCP connect probe at a time, on the main thread's event loop: does a connection to
// host:port succeed within 0.2 s? Each address of the host gets one non-blocking
// connect() on a plain socket, in the resolver's order, until one connects; nothing is
// ever retried. Every started probe yields exactly one outcome, always from the event
// loop (never inside scanHost), so a scan that starts the next probe from an outcome
// handler never recurses. A new probe releases the previous probe's socket, and an
// outcome of the released probe is never delivered.
class CPortScanWrapper : public QObject
{
public:
    static constexpr int kTimeoutMs = 200;
    // A scan probes one host many times: its name (or numeric address) is resolved again
    // only after this long.
    static constexpr int kNameCacheMs = 60000;

    explicit CPortScanWrapper(CPortScanWrapperDelegate *delegate);
    ~CPortScanWrapper() override;

    // How long a probe may wait for its answer (kTimeoutMs unless set).
    void setTimeoutMs(int milliseconds) { m_timeout.setInterval(milliseconds); }

    // Starts one probe; false when it could not be started (an empty host), which still
    // yields one failure outcome. The time-out counts from the first connection attempt
    // that has to wait for an answer, after the name has been resolved.
    bool scanHost(const QString &host, uint16_t port);
    // Drops the probe in flight: its socket is released and no outcome is delivered.
    void cancel();

    // The well-known name of a port as "(NAME)", or the empty text.
    static QString getMappedPortName(long port);

private:
    void remember(const QString &host, const QList<QByteArray> &addresses);
    void resolved(int failure, const QList<QByteArray> &addresses);
    // Connects to the next address; the outcome when none is left.
    void attemptNext(QString lastError);
    void attemptFinished();
    // Releases the current probe's socket and hands its outcome to the delegate from the
    // event loop.
    void deliver(bool opened, const QString &error);
    void handOver();
    void closeSocket();
    void timerEvent(QTimerEvent *event) override;

    CPortScanWrapperDelegate *delegate;
    std::unique_ptr<CAsyncHostLookup> m_lookup;
    QString m_cachedName;
    QList<QByteArray> m_cachedAddresses;
    QElapsedTimer m_cachedAt;

    QList<QByteArray> m_addresses;   // socket addresses of the probed host
    qsizetype m_nextAddress = 0;
    uint16_t m_port = 0;
    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_timeout;
    bool m_reported = true;   // the current probe has its outcome (or was cancelled)
    // A zero timer hands the outcome over on the next pass of the event loop, and stopping
    // it drops the outcome; a basic one, as it runs once per probe: no signal in between.
    QBasicTimer m_outcome;
    bool m_outcomeOpened = false;
    QString m_outcomeError;
};
