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
#include <vector>

class QSocketNotifier;

// Sends the UDP probes of a trace and reads what comes back. Lives on the thread that
// creates it: resolution results, socket readiness and every delegate event arrive on
// that thread's event loop.
//
// Probes are UDP datagrams to port 33434 with a per-probe TTL (IPv6: hop limit), each
// from a socket of its own. The time-exceeded and unreachable messages a probe causes come
// back on its socket's error queue (IP_RECVERR / IPV6_RECVERR), so no ICMP socket and no
// privilege is needed, and every answer is known to answer that probe. Each queued error
// is handed on as the ICMP message it stands for (IPv4: behind an IPv4 header), with the
// sender's address, the probe and the kernel's stamp of the answer's arrival.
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

    // Resolves the host, checks that probe sockets can be opened, then reports
    // didStartWithAddress or didFailWithError.
    void start();
    // Raises the TTL by one and sends sentPackertMax probes with it, back to back. The
    // sockets of the previous TTL's probes are closed: their late answers are not read.
    // When none of them could be sent, the agent fails with the last send error.
    void nextTrace();
    // Forgets a resolution under way, closes every socket and forgets the host address;
    // reports nothing more.
    void stop();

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
    // A probe of the current TTL that went out, with the socket its answers arrive on.
    struct Probe
    {
        int socket = -1;
        QSocketNotifier *notifier = nullptr;
        CTrackerItem item;
    };

    // An answer read from a probe's error queue.
    struct Answer
    {
        QByteArray packet;
        QByteArray sender;
        CTrackerItem probe;
        double receiveTime;
    };

    explicit TraceRouteAgent(const QString &hostName);
    void lookupFinished(const CAsyncHostLookup::Result &result);
    CIcmpError openProbeSocket(int *socket) const;
    void sendProbe();
    void readAnswers();
    // Appends what the probe's error queue holds to answers; an errno value when reading
    // failed, else 0.
    int readErrorQueue(const Probe &probe, std::vector<Answer> *answers) const;
    void failWithError(const CIcmpError &error);
    void closeProbes();

    std::unique_ptr<CAsyncHostLookup> _host;
    std::vector<Probe> m_probes;
    // Counts the sets of probes closed; an answer read from a closed set is not handed on.
    quint64 m_closedProbeSets = 0;
    // A probe socket held open from the start to the stop. The kernel starts stamping
    // received packets only some time after the first socket asks for it, and stops when
    // the last one is closed; this one keeps the stamps on between TTLs.
    int m_stampKeeper = -1;
};
