#pragma once

#include "CAsyncHostLookup.h"
#include "CIcmpError.h"
#include "CTrackerItem.h"
#include "TraceRouteAgentDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <netinet/in.h>

class QSocketNotifier;

// Sends the UDP probes of a trace and reads what comes back. Lives on the thread that
// creates it: resolution results, socket readiness and every delegate event arrive on
// that thread's event loop.
//
// Probes are UDP datagrams to port 33434 with a per-probe TTL (IPv6: hop limit). The
// time-exceeded and unreachable messages they cause come back on the probe socket's own
// error queue (IP_RECVERR / IPV6_RECVERR), so no ICMP socket and no privilege is needed;
// each queued error is handed on as the ICMP message it stands for (IPv4: behind an IPv4
// header), with the sender's address.
class TraceRouteAgent : public QObject
{
    Q_OBJECT
public:
    static constexpr uint16_t kProbePort = 33434;
    static constexpr int kIPv4PayloadLength = 20;
    static constexpr int kIPv6PayloadLength = 40;

    // An agent for a host name or numeric address; nothing happens before start().
    static std::unique_ptr<TraceRouteAgent> traceRouteHostName(const QString &hostName);
    ~TraceRouteAgent() override;

    // Resolves the host, opens the probe socket, then reports didStartWithAddress or
    // didFailWithError.
    void start();
    // Raises the TTL by one and sends sentPackertMax probes with it, back to back.
    void nextTrace();
    // Forgets a resolution under way, closes the socket and forgets the host address;
    // reports nothing more.
    void stop();

    // The probe socket: sends the probes, and its error queue receives the answers.
    int _sendsocket = -1;
    sockaddr_in host_sock {};
    sockaddr_in6 host_sock6 {};
    uint8_t ttl = 0;
    bool _isIPv6 = false;
    TraceRouteAgentDelegate *delegate = nullptr;
    QString hostName;
    QByteArray hostAddress;
    int sentPackertMax = 3;
    CTrackerItem traceTrackerItem;

private:
    explicit TraceRouteAgent(const QString &hostName);
    void lookupFinished(const CAsyncHostLookup::Result &result);
    CIcmpError openSocket();
    void sendProbe();
    void readAnswers();
    void discardOrdinaryData();
    void failWithError(const CIcmpError &error);
    void closeSocket();

    std::unique_ptr<CAsyncHostLookup> _host;
    QSocketNotifier *m_notifier = nullptr;
};
