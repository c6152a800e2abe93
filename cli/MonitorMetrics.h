#pragma once

#include "engines/CToolEvent.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <map>
#include <memory>

class QTcpSocket;

// The monitor's checks as OpenMetrics text at GET /metrics, for Prometheus: per URL the
// success of the last check, its duration and time, and a counter per event. A small
// HTTP/1.1 server on the main thread: each request is read without blocking and answered
// at once from the figures in memory, then the connection is closed, so a scrape never
// holds up a check. Only GET /metrics is served (other paths 404, other methods 405);
// a request body is never read, and a request head over 8 KiB is refused with 431. At
// most 32 connections are open: each client has 10 s to send its request, and a new
// client takes the place of the one that has waited longest, so clients holding
// connections idle cannot keep a scrape out.
class MonitorMetrics : public QObject
{
public:
    // False (with the reason in errorString) when the address cannot be bound.
    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    quint16 port() const { return m_server.serverPort(); }

    // A monitored URL, shown before its first check.
    void watch(const QString &url);
    // A URL no longer monitored: its samples go.
    void forget(const QString &url) { m_probes.erase(url); }
    // A "check" event of a monitor run.
    void record(const CToolEvent &check);

    // The exposition, as served.
    QByteArray exposition() const;

    // The endpoint of --metrics [ADDR:]PORT, listening; null (after saying why) when the
    // option is malformed (*status 2) or the address cannot be bound (*status 1).
    static std::unique_ptr<MonitorMetrics> listenAt(const QString &option, int *status);

    // "[ADDR:]PORT", ADDR an IPv4 address or an IPv6 one in brackets; loopback without
    // one. False when the text is not of that form.
    static bool parseListenAddress(const QString &text, QHostAddress *address, quint16 *port);

private:
    struct Probe
    {
        bool success = false;
        double durationSeconds = 0;
        QDateTime lastCheck;
        std::map<QString, qint64> events;
    };

    void accept();
    QList<QTcpSocket *> openConnections() const;
    static void drop(QTcpSocket *socket);
    void serve(QTcpSocket *socket);
    static void answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &body,
                       const QByteArray &headers = {});

    QTcpServer m_server;
    std::map<QString, Probe> m_probes;
};
