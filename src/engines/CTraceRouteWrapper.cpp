#include "CTraceRouteWrapper.h"

#include "CNetworkHelper.h"
#include "Common/Logging.h"
#include "CPingWrapper.h"
#include "TraceRouteAgent.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <span>

namespace {

constexpr int kTickMilliseconds = 1000;

// ICMP and ICMPv6 type and code numbers of the answers a probe can get.
constexpr int kIcmpUnreachable = 3;
constexpr int kIcmpTimeExceeded = 11;
constexpr int kIcmp6Unreachable = 1;
constexpr int kIcmp6TimeExceeded = 3;

QString codeText(int code)
{
    return QString::asprintf(" !<%d>", code);
}

} // namespace

CTraceRouteWrapper::~CTraceRouteWrapper()
{
    cancelTraceRoute();
    if (subThread) {
        subThread->wait();
        delete subThread;
        subThread = nullptr;
    }
}

bool CTraceRouteWrapper::startTraceRoute()
{
    if (hostName.isEmpty() || subThread)
        return false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_outlet->mutex);
        m_outlet->receiver = outputDelegate;
    }
    m_endDelivery = std::make_unique<CRunDelivery>();
    qCDebug(lcTraceRoute) << "tracing the route to" << hostName;
    subThread = QThread::create([this] { workerLoop(); });
    subThread->start();
    return true;
}

void CTraceRouteWrapper::cancelTraceRoute()
{
    qCDebug(lcTraceRoute) << "trace to" << hostName << "cancelled";
    {
        std::lock_guard<std::recursive_mutex> guard(m_outlet->mutex);
        m_outlet->receiver = nullptr;
    }
    m_endDelivery->cancel();
    if (!subThread)
        return;
    // Seen before the loop runs, or by the loop itself, which then tears the agent and
    // the timer down on the trace's thread.
    m_cancelled = true;
    subThread->quit();
}

void CTraceRouteWrapper::workerLoop()
{
    // Everything of the trace is made here, so that the resolution result, the socket
    // notifier and the timer are all served by this thread's loop.
    QEventLoop loop;
    m_loop = &loop;
    QTimer timer;
    timer.setInterval(kTickMilliseconds);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { tick(); });
    sendTimer = &timer;

    std::unique_ptr<TraceRouteAgent> agent = TraceRouteAgent::traceRouteHostName(hostName);
    routeAgent = agent.get();
    agent->sentPackertMax = probesPerHop;
    agent->delegate = this;
    agent->start();

    if (!m_cancelled && routeAgent)
        loop.exec();

    agent->delegate = nullptr;
    agent->stop();
    routeAgent = nullptr;
    sendTimer = nullptr;
    m_loop = nullptr;
    tracker.reset();
}

void CTraceRouteWrapper::traceRouteAgentWarningMessage(TraceRouteAgent *, const QString &message)
{
    output(message, CToolEvent("warning").add("message", message));
}

void CTraceRouteWrapper::traceRouteAgentDidStartWithAddress(TraceRouteAgent *, const QByteArray &address)
{
    const QString numeric = CNetworkHelper::IPAddressStringWithData(address);
    QString name = CNetworkHelper::CanonnameStringWithHost(hostName);
    if (name.isEmpty())
        name = numeric;
    output(headerText(name, numeric, max_e_ttl),
           CToolEvent("start").add("host", hostName).add("name", name).add("address", numeric));
    sendDataPacket();
    if (routeAgent)
        sendTimer->start();
}

void CTraceRouteWrapper::traceRouteAgentDidFailWithError(TraceRouteAgent *agent, const CIcmpError &error)
{
    // After the header and hop lines (the first TTL was probed) the text takes a line of
    // its own.
    const QString text = CPingWrapper::shortErrorFromError(error);
    output(agent->ttl > 0 ? u'\n' + text : text, CToolEvent::error(text), Failure);
    endOnThisThread();
}

void CTraceRouteWrapper::traceRouteAgentDidSendPacket(TraceRouteAgent *, const QByteArray &)
{
    probeAccounted();
}

void CTraceRouteWrapper::traceRouteAgentDidFailToSendPacket(TraceRouteAgent *, const QByteArray &, const CIcmpError &)
{
    // Not printed: the hop's time-out closes it.
    probeAccounted();
}

void CTraceRouteWrapper::probeAccounted()
{
    if (!tracker) {
        tracker = std::make_unique<CTraceTracker>();
        tracker->ttlVal = routeAgent->ttl;
        tracker->stTimeVal = CTraceTracker::now();
    }
    if (tracker->ttlVal == routeAgent->ttl)
        tracker->trackerItems.push_back(routeAgent->traceTrackerItem);
}

void CTraceRouteWrapper::traceRouteAgentDidReceivePingResponsePacket(TraceRouteAgent *agent, const QByteArray &packet,
                                                                     const QByteArray &address,
                                                                     const CTrackerItem &probe, double receiveTime)
{
    const uchar *icmp = agent->_isIPv6 ? CNetworkHelper::icmp6InPacket(packet) : CNetworkHelper::icmpInPacket(packet);
    if (!tracker || !icmp || packet.size() < 2)
        return;
    const Answer answer = classifyAnswer(agent->_isIPv6, icmp[0], icmp[1]);

    ttl_first_no_response = 0;
    tracker->recvIcmpCount += 1;
    tracker->answerCount += 1;
    tracker->unreachableCount += answer.unreachable ? 1 : 0;
    // From right before the probe's send to the kernel's stamp of the answer's arrival:
    // neither the wait for this thread nor a name lookup done meanwhile is counted.
    const auto rtt = float((receiveTime - probe.sendTime) * 1000.0);
    const QString text = answerText(address, rtt) + answer.mark;
    output(text, CToolEvent("hop")
                     .add("ttl", uint(tracker->ttlVal))
                     .add("address", tracker->recvIPAddress)
                     .add("name", tracker->recvHostName)
                     .add("time_ms", double(rtt))
                     .add("mark", answer.mark.trimmed())
                     .add("reached", answer.endsTrace));

    if (tracker->recvIcmpCount >= int(tracker->trackerItems.size()))
        hopCompleted(answer.endsTrace);
}

QString CTraceRouteWrapper::answerText(const QByteArray &address, float rtt)
{
    const QString ip = CNetworkHelper::IPAddressStringWithData(address);
    const bool firstResponder = tracker->recvIPAddress.isNull();
    if (!firstResponder && tracker->recvIPAddress == ip)
        return sameResponderText(rtt);
    const QString name = CNetworkHelper::CanonnameStringWithData(address);
    tracker->recvIPAddress = ip;
    tracker->recvHostName = name.isEmpty() ? ip : name;
    return firstResponder && tracker->recvIcmpCount < 2 ? hopLineText(tracker->ttlVal, tracker->recvHostName, ip, rtt)
                                                        : otherResponderText(tracker->recvHostName, ip, rtt);
}

void CTraceRouteWrapper::hopCompleted(bool targetAnswered)
{
    // The target itself answered, or no probe of this hop got past the routers: probing
    // further would only list the same router at hops that do not exist.
    if (targetAnswered || tracker->onlyUnreachables()) {
        postEndToMainThread();
        finishTrace();
    } else {
        sendDataPacket();
    }
}

void CTraceRouteWrapper::sendDataPacket()
{
    tracker.reset();
    // The last hop asked for (the TTL is eight bits wide) has been probed.
    if (routeAgent->ttl >= maxHops) {
        endOnThisThread();
        return;
    }
    routeAgent->nextTrace();
}

void CTraceRouteWrapper::tick()
{
    if (ttl_first_no_response > max_e_ttl) {
        endOnThisThread();
        return;
    }
    if (!tracker || !routeAgent || tracker->ttlVal != routeAgent->ttl)
        return;
    const auto elapsed = float(CTraceTracker::now() - tracker->stTimeVal);
    if (elapsed <= timeout)
        return;

    const QString fragment = timeoutText(tracker->recvIcmpCount > 0, tracker->ttlVal);
    tracker->stTimeVal = CTraceTracker::now();
    tracker->recvIcmpCount += 1;
    output(fragment, CToolEvent("hop_timeout").add("ttl", uint(tracker->ttlVal)));
    if (tracker->recvIcmpCount >= probesPerHop) {
        ttl_first_no_response += 1;
        hopCompleted(false);
    }
}

void CTraceRouteWrapper::output(const QString &text, const CToolEvent &event, TextKind kind)
{
    std::lock_guard<std::recursive_mutex> guard(m_outlet->mutex);
    if (!m_outlet->receiver)
        return;
    m_outlet->receiver->didTraceRouteEvent(event);
    if (kind == Failure)
        m_outlet->receiver->didTraceRouteFailWithMessage(text);
    else
        m_outlet->receiver->didTraceRouteWithMessage(text);
}

void CTraceRouteWrapper::endOnThisThread()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_outlet->mutex);
        if (m_outlet->receiver)
            m_outlet->receiver->didTraceRouteEnd();
    }
    finishTrace();
}

void CTraceRouteWrapper::postEndToMainThread()
{
    m_endDelivery->post([outlet = m_outlet] {
        std::lock_guard<std::recursive_mutex> guard(outlet->mutex);
        if (outlet->receiver)
            outlet->receiver->didTraceRouteEnd();
    });
}

void CTraceRouteWrapper::finishTrace()
{
    // The agent itself goes when the loop has been left, never inside its own event.
    if (routeAgent) {
        routeAgent->delegate = nullptr;
        routeAgent->stop();
    }
    routeAgent = nullptr;
    tracker.reset();
    if (sendTimer)
        sendTimer->stop();
    if (m_loop)
        m_loop->quit();
}

CTraceRouteWrapper::Answer CTraceRouteWrapper::classifyAnswer(bool isIPv6, int type, int code)
{
    const int timeExceeded = isIPv6 ? kIcmp6TimeExceeded : kIcmpTimeExceeded;
    const int unreachable = isIPv6 ? kIcmp6Unreachable : kIcmpUnreachable;
    if (type == timeExceeded)
        return { code == 0 ? QString() : QStringLiteral(" ?"), false, false };
    if (type != unreachable)
        return { codeText(code), false, false };

    struct Row
    {
        int code;
        const char *mark;   // null: port unreachable, the target's own answer
    };
    static const Row ipv4[] = { { 0, " !N" }, { 1, " !H" }, { 2, " !P" }, { 3, nullptr }, { 4, " !F" },
                                { 5, " !S" }, { 13, " !X" }, { 15, " !C" }, { 14, " !V" } };
    static const Row ipv6[] = { { 0, " !N" }, { 3, " !H" }, { 1, " !P" }, { 4, nullptr }, { 7, " !S" } };
    for (const Row &row : isIPv6 ? std::span<const Row>(ipv6) : std::span<const Row>(ipv4)) {
        if (row.code != code)
            continue;
        if (!row.mark)
            return { QString(), true, false };
        return { QString::fromLatin1(row.mark), false, true };
    }
    return { codeText(code), false, true };
}

QString CTraceRouteWrapper::headerText(const QString &name, const QString &numeric, int maxHops)
{
    return QString::asprintf("traceroute to %s (%s) , %d relative hops max, 52 byte packets", qUtf8Printable(name),
                             qUtf8Printable(numeric), maxHops);
}

QString CTraceRouteWrapper::indentForTTL(int ttl)
{
    if (ttl < 10)
        return QStringLiteral("   ");
    if (ttl < 100)
        return QStringLiteral(" ");
    return QString();
}

QString CTraceRouteWrapper::hopLineText(int ttl, const QString &host, const QString &ip, float rtt)
{
    return QString::asprintf("\n%s%d %s (%s) %.3f ms", qUtf8Printable(indentForTTL(ttl)), ttl, qUtf8Printable(host),
                             qUtf8Printable(ip), double(rtt));
}

QString CTraceRouteWrapper::otherResponderText(const QString &host, const QString &ip, float rtt)
{
    return QString::asprintf("\n     %s (%s) %.3f ms", qUtf8Printable(host), qUtf8Printable(ip), double(rtt));
}

QString CTraceRouteWrapper::sameResponderText(float rtt)
{
    return QString::asprintf(" %.3f ms", double(rtt));
}

QString CTraceRouteWrapper::timeoutText(bool hopHasEvents, int ttl)
{
    if (hopHasEvents)
        return QStringLiteral(" *");
    return QString::asprintf("\n%s%d  *", qUtf8Printable(indentForTTL(ttl)), ttl);
}
