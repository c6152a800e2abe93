#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

class QTcpSocket;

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
// host:port succeed within 0.2 s? Every started probe yields exactly one outcome, always
// from the event loop (never inside scanHost), so a scan that starts the next probe from
// an outcome handler never recurses. A new probe releases the previous probe's socket,
// and an outcome of the released probe is never delivered.
class CPortScanWrapper : public QObject
{
public:
    static constexpr int kTimeoutMs = 200;

    explicit CPortScanWrapper(CPortScanWrapperDelegate *delegate);
    ~CPortScanWrapper() override;

    // Starts one probe; false when it could not be started (an empty host), which still
    // yields one failure outcome. The time-out counts from the connection attempt, after
    // the name has been resolved.
    bool scanHost(const QString &host, uint16_t port);
    // Drops the probe in flight: its socket is released and no outcome is delivered.
    void cancel();

    // The well-known name of a port as "(NAME)", or the empty text.
    static QString getMappedPortName(long port);

private:
    void connected();
    // Hands the outcome of the current probe to the delegate from the event loop; the
    // socket is closed now when the attempt is still open (connected, or timed out).
    void deliver(bool opened, const QString &error, bool closeSocket);

    CPortScanWrapperDelegate *delegate;
    std::unique_ptr<QTcpSocket> scanSocket;
    QTimer m_timeout;
    quint64 m_probe = 0;   // counts probes; an outcome carries the number of its probe
    bool m_reported = true;
};
