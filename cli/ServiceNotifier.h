#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

// Tells the service manager how the service is doing, when it runs one: datagrams on the
// unix socket NOTIFY_SOCKET names ("@…" for the abstract namespace), such as "READY=1"
// once the service works. With WATCHDOG_USEC (for this process when WATCHDOG_PID is
// set) it sends "WATCHDOG=1" every half of that time while the event loop turns, so a
// service whose loop is stuck is restarted. Without NOTIFY_SOCKET it does nothing.
class ServiceNotifier : public QObject
{
public:
    ServiceNotifier();
    ~ServiceNotifier() override;

    // Sends one notification ("READY=1", "STATUS=…", lines joined by "\n"); false when
    // there is no socket or the datagram was not taken.
    bool notify(const QByteArray &state) const;
    // The watchdog's period, 0 without one.
    qint64 watchdogMilliseconds() const { return m_watchdogMs; }

private:
    int m_socket = -1;
    QByteArray m_address;   // the sockaddr_un, as long as it is
    qint64 m_watchdogMs = 0;
    QTimer m_watchdog;
};
