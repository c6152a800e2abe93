// Traces through namespaces made by each test (scripts/netns-trace.sh): client — r1 —
// r2 — target over IPv4 and IPv6, with names from the client's own hosts file, routers
// that reject or drop probes, and the helpers that read the client's interfaces, routes
// and neighbours.
#include "engines/CCustomRouter.h"
#include "engines/CNeighbourTable.h"
#include "engines/CNetworkHelper.h"
#include "engines/CTraceRouteWrapper.h"
#include "engines/TraceRouteAgent.h"
#include "net/NetNamespace.h"
#include "net/TraceRecorder.h"
#include "support/ScriptedNamespaces.h"
#include "support/TestNamespace.h"

#include <QLoggingCategory>
#include <QProcess>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString kInvalidHost = QStringLiteral("Invalid host name or IP address. Please check your Server Name.");
const QString kHeader4 = QStringLiteral("traceroute to target.trace.test (198.18.3.2) , 5 relative hops max, 52 byte packets");
const QString kHop1v4 = QStringLiteral("\n   1 r1.trace.test (198.18.1.1) T ms T ms T ms");
const QString kHop2v4 = QStringLiteral("\n   2 198.18.2.2 (198.18.2.2) T ms T ms T ms");

// The name files of the client namespace are bound over /etc/hosts and
// /etc/resolv.conf the way "ip netns exec" does, in a mount namespace of this thread
// (and the threads it starts) alone, whose mounts do not propagate anywhere else.
bool privateMountNamespace()
{
    static const bool ready = ::unshare(CLONE_NEWNS) == 0
        && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ready;
}

const char *const kNameFiles[] = { "hosts", "resolv.conf" };

} // namespace

// Hands the driver agent events one by one, on this thread, without sockets; every
// answer comes from an address of the test path so that names come from its hosts file.
struct TraceDriverProbe
{
    explicit TraceDriverProbe(TraceRecorder &recorder)
        : agent(TraceRouteAgent::traceRouteHostName(QStringLiteral("198.18.3.2")))
    {
        engine.m_outlet->receiver = &recorder;
        engine.routeAgent = agent.get();
        // Without a socket every probe fails to go out, which still counts in its hop.
        agent->delegate = &engine;
        agent->sentPackertMax = 3;
    }
    ~TraceDriverProbe() { engine.routeAgent = nullptr; }

    void startHop(int ttl)
    {
        agent->ttl = uint8_t(ttl - 1);
        engine.sendDataPacket();
    }
    // The answer came rtt seconds after its probe went out.
    void answer(int type, int code, const char *from, double rtt = 0.001)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &address.sin_addr);
        QByteArray packet(28, '\0');
        packet[0] = char(0x45);
        packet[20] = char(type);
        packet[21] = char(code);
        CTrackerItem probe;
        probe.sendTime = 1.0e9;
        engine.traceRouteAgentDidReceivePingResponsePacket(
            agent.get(), packet, QByteArray(reinterpret_cast<const char *>(&address), sizeof address), probe,
            probe.sendTime + rtt);
    }
    // The hop's reference time lies further back than the time-out, then the tick.
    void timeOut()
    {
        engine.tracker->stTimeVal -= engine.timeout + 1;
        tick();
    }
    void tick() { engine.tick(); }
    int hop() const { return engine.tracker ? engine.tracker->ttlVal : -1; }

    CTraceRouteWrapper engine;
    std::unique_ptr<TraceRouteAgent> agent;
};

class TraceNamespaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to create network namespaces";
        static int counter = 0;
        m_tag = QStringLiteral("ostrel-tr-%1-%2").arg(::getpid()).arg(counter++);
        m_net = std::make_unique<ScriptedNamespaces>(OSTREL_NETNS_TRACE, m_tag);
        ASSERT_TRUE(m_net->build());
    }
    void TearDown() override
    {
        for (const char *file : kNameFiles) {
            if (m_bound)
                ::umount2((QByteArray("/etc/") + file).constData(), MNT_DETACH);
        }
        m_net.reset();
    }

    int script(const QStringList &arguments) { return m_net->run(arguments); }

    // From now on this thread, and the threads it starts, are the client: its network
    // and its name files.
    void enterClient()
    {
        ASSERT_TRUE(privateMountNamespace());
        const QByteArray directory = "/etc/netns/" + client().toUtf8() + "/";
        for (const char *file : kNameFiles) {
            ASSERT_EQ(::mount((directory + file).constData(), (QByteArray("/etc/") + file).constData(), nullptr,
                              MS_BIND, nullptr),
                      0);
            m_bound = true;
        }
        ASSERT_TRUE(m_net->enter(client()));
    }
    QString client() const { return m_tag + "-c"; }

    // Runs a trace to host until it ends by itself or milliseconds have passed.
    void trace(TraceRecorder &recorder, const QString &host, int milliseconds, double timeout = 5.0)
    {
        CTraceRouteWrapper engine;
        engine.hostName = host;
        engine.timeout = timeout;
        engine.outputDelegate = &recorder;
        ASSERT_TRUE(engine.startTraceRoute());
        ASSERT_TRUE(waitUntil([&] { return recorder.ends() > 0; }, milliseconds)) << recorder.transcript().toStdString();
        // Once the trace's thread has ended, a second end, or text after the end, would
        // be among the calls it queued.
        ASSERT_TRUE(waitUntil([&] { return engine.subThread->isFinished(); }, 5000));
        ASSERT_TRUE(runQueuedCalls());
    }

    QString m_tag;
    std::unique_ptr<ScriptedNamespaces> m_net;
    bool m_bound = false;
};

// ---- Whole paths ----------------------------------------------------------------------

struct PathCase
{
    const char *name;
    const char *host;
    const char *shape;
};

class TracePath : public TraceNamespaces, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TracePath, HopByHopToTheTarget)
{
    enterClient();
    TraceRecorder recorder;
    trace(recorder, GetParam().host, 20000);
    EXPECT_EQ(recorder.shape(), GetParam().shape);
    EXPECT_EQ(recorder.ends(), 1);
    EXPECT_TRUE(recorder.endOnMainThread());
    // The trace ends right after the target's third answer.
    EXPECT_EQ(recorder.fragmentsBeforeEnd(), int(recorder.fragments().size()));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TracePath,
    ::testing::Values(
        PathCase { "Ipv4", "target.trace.test",
                   "traceroute to target.trace.test (198.18.3.2) , 5 relative hops max, 52 byte packets"
                   "\n   1 r1.trace.test (198.18.1.1) T ms T ms T ms"
                   "\n   2 198.18.2.2 (198.18.2.2) T ms T ms T ms"
                   "\n   3 target.trace.test (198.18.3.2) T ms T ms T ms" },
        PathCase { "Ipv4Numeric", "198.18.3.2",
                   "traceroute to 198.18.3.2 (198.18.3.2) , 5 relative hops max, 52 byte packets"
                   "\n   1 r1.trace.test (198.18.1.1) T ms T ms T ms"
                   "\n   2 198.18.2.2 (198.18.2.2) T ms T ms T ms"
                   "\n   3 target.trace.test (198.18.3.2) T ms T ms T ms" },
        // The header's name is the host's IPv4 canonical name; an IPv6-only name has
        // none, so the numeric text stands in both places.
        PathCase { "Ipv6", "target6.trace.test",
                   "traceroute to 2001:db8:13::2 (2001:db8:13::2) , 5 relative hops max, 52 byte packets"
                   "\n   1 r1.trace.test (2001:db8:11::1) T ms T ms T ms"
                   "\n   2 2001:db8:12::2 (2001:db8:12::2) T ms T ms T ms"
                   "\n   3 target6.trace.test (2001:db8:13::2) T ms T ms T ms" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TraceNamespaces, NameWithTwoAddressesWarnsAndUsesTheFirst)
{
    enterClient();
    TraceRecorder recorder;
    trace(recorder, "dual.trace.test", 20000);
    const std::vector<QString> fragments = recorder.fragments();
    ASSERT_GE(fragments.size(), 2u);
    const QRegularExpression warning("^Warning: dual\\.trace\\.test has multiple addresses; using (\\S+)\n$");
    const QRegularExpressionMatch match = warning.match(fragments[0]);
    ASSERT_TRUE(match.hasMatch()) << fragments[0].toStdString();
    const QString chosen = match.captured(1);
    EXPECT_TRUE(chosen == "198.18.3.2" || chosen == "2001:db8:13::2") << chosen.toStdString();
    EXPECT_TRUE(fragments[1].startsWith(QStringLiteral("traceroute to ")));
    EXPECT_TRUE(fragments[1].contains(QStringLiteral(" (%1) , 5 relative hops max").arg(chosen)));
    EXPECT_TRUE(recorder.shape().endsWith(QStringLiteral("\n   3 %1 (%2) T ms T ms T ms")
                                              .arg(chosen.contains(':') ? "target6.trace.test" : "target.trace.test",
                                                   chosen)))
        << recorder.shape().toStdString();
}

TEST_F(TraceNamespaces, UnresolvableNameGivesOnlyTheFixedText)
{
    enterClient();
    TraceRecorder recorder;
    trace(recorder, "no-such-host.invalid", 20000);
    ASSERT_EQ(recorder.fragments().size(), 1u) << recorder.transcript().toStdString();
    EXPECT_EQ(recorder.fragments()[0], kInvalidHost);
    EXPECT_EQ(recorder.ends(), 1);
    EXPECT_FALSE(recorder.endOnMainThread());
}

// ---- Answers within one hop ----------------------------------------------------------------

TEST_F(TraceNamespaces, AnswersWithinAHop)
{
    enterClient();
    TraceRecorder recorder;
    TraceDriverProbe probe(recorder);

    // Two routers answer hop 3; each time runs from its probe's send to its arrival.
    probe.startHop(3);
    probe.answer(11, 0, "198.18.1.1", 0.0025);
    EXPECT_EQ(recorder.fragments().back(), "\n   3 r1.trace.test (198.18.1.1) 2.500 ms");
    probe.answer(11, 0, "198.18.2.2");
    probe.answer(11, 0, "198.18.2.2");
    EXPECT_EQ(probe.hop(), 4);
    // Hop 4 times out once, then one router answers twice.
    probe.timeOut();
    probe.answer(11, 0, "198.18.1.1");
    probe.answer(11, 0, "198.18.1.1");
    EXPECT_EQ(probe.hop(), 5);
    // A hop completed by a time-out goes on even after the target answered in it.
    probe.answer(3, 3, "198.18.3.2");
    probe.timeOut();
    probe.timeOut();
    EXPECT_EQ(probe.hop(), 6);
    EXPECT_EQ(probe.engine.ttl_first_no_response, 1);
    // A reply starts the count of silent hops again; the target's third answer ends it.
    probe.answer(11, 1, "198.18.2.2");
    EXPECT_EQ(probe.engine.ttl_first_no_response, 0);
    probe.answer(3, 3, "198.18.3.2");
    probe.answer(3, 3, "198.18.3.2");
    EXPECT_EQ(probe.hop(), -1);
    EXPECT_EQ(probe.engine.routeAgent, nullptr);

    EXPECT_EQ(recorder.shape(), "\n   3 r1.trace.test (198.18.1.1) T ms"
                                "\n     198.18.2.2 (198.18.2.2) T ms T ms"
                                "\n   4  *"
                                "\n     r1.trace.test (198.18.1.1) T ms T ms"
                                "\n   5 target.trace.test (198.18.3.2) T ms * *"
                                "\n   6 198.18.2.2 (198.18.2.2) T ms ?"
                                "\n     target.trace.test (198.18.3.2) T ms T ms");
    // The end is posted to this thread.
    EXPECT_EQ(recorder.ends(), 0);
    ASSERT_TRUE(waitUntil([&] { return recorder.ends() == 1; }, 1000));
    EXPECT_TRUE(recorder.endOnMainThread());
}

// Both end events come straight from the trace's thread (here this one), not posted.
TEST_F(TraceNamespaces, SilentHopLimitAndTheLastTtlEndTheTrace)
{
    enterClient();
    TraceRecorder recorder;
    {
        TraceDriverProbe probe(recorder);
        probe.startHop(8);
        probe.engine.ttl_first_no_response = 6;
        probe.tick();
        EXPECT_EQ(recorder.ends(), 1);
        EXPECT_EQ(probe.engine.routeAgent, nullptr);
    }
    {
        TraceDriverProbe probe(recorder);
        probe.startHop(255);
        probe.answer(11, 0, "198.18.1.1");
        probe.answer(11, 0, "198.18.1.1");
        probe.answer(11, 0, "198.18.1.1");
        EXPECT_EQ(recorder.ends(), 2);
        EXPECT_EQ(probe.engine.routeAgent, nullptr);
    }
    EXPECT_EQ(recorder.shape(), "\n255 r1.trace.test (198.18.1.1) T ms T ms T ms");
}

// A hop whose every answer is an unreachable other than port unreachable ends the trace,
// also when a time-out completes it; one other answer in the hop lets it go on.
TEST_F(TraceNamespaces, HopOfUnreachablesEndsTheTrace)
{
    enterClient();
    TraceRecorder recorder;
    TraceDriverProbe probe(recorder);
    probe.startHop(2);
    probe.answer(11, 0, "198.18.1.1");
    probe.answer(3, 0, "198.18.2.2");
    probe.answer(3, 0, "198.18.2.2");
    EXPECT_EQ(probe.hop(), 3);
    probe.answer(3, 1, "198.18.2.2");
    probe.answer(3, 10, "198.18.2.2");
    probe.timeOut();
    EXPECT_EQ(probe.hop(), -1);
    EXPECT_EQ(probe.engine.routeAgent, nullptr);
    EXPECT_EQ(recorder.shape(), "\n   2 r1.trace.test (198.18.1.1) T ms"
                                "\n     198.18.2.2 (198.18.2.2) T ms !N T ms !N"
                                "\n   3 198.18.2.2 (198.18.2.2) T ms !H T ms !<10> *");
    ASSERT_TRUE(waitUntil([&] { return recorder.ends() == 1; }, 1000));
    EXPECT_TRUE(recorder.endOnMainThread());
}

// r2 has no route onwards and says so: its answers stand on hop 2's own line, and the
// trace ends there at once instead of listing r2 again under every later TTL.
class TraceNoRoute : public TraceNamespaces, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TraceNoRoute, UnreachableRouterEndsTheTraceOnItsOwnHop)
{
    ASSERT_EQ(script({ "no-route", m_tag }), 0);
    enterClient();
    TraceRecorder recorder;
    trace(recorder, GetParam().host, 3000);
    EXPECT_EQ(recorder.shape(), GetParam().shape);
    EXPECT_EQ(recorder.ends(), 1);
    EXPECT_EQ(recorder.fragmentsBeforeEnd(), int(recorder.fragments().size()));
}

INSTANTIATE_TEST_SUITE_P(
    Families, TraceNoRoute,
    ::testing::Values(PathCase { "Ipv4", "198.18.9.9",
                                    "traceroute to 198.18.9.9 (198.18.9.9) , 5 relative hops max, 52 byte packets"
                                    "\n   1 r1.trace.test (198.18.1.1) T ms T ms T ms"
                                    "\n   2 198.18.2.2 (198.18.2.2) T ms !N T ms !N T ms !N" },
                      PathCase { "Ipv6", "2001:db8:ff::9",
                                    "traceroute to 2001:db8:ff::9 (2001:db8:ff::9) , 5 relative hops max, 52 byte packets"
                                    "\n   1 r1.trace.test (2001:db8:11::1) T ms T ms T ms"
                                    "\n   2 2001:db8:12::2 (2001:db8:12::2) T ms !N T ms !N T ms !N" }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Times ----------------------------------------------------------------------------------

// The reverse lookup of r2 waits a full second for a name server that never answers,
// while r2's other answers wait to be read: their times are still those of the path.
TEST_F(TraceNamespaces, TimesLeaveOutASlowNameLookup)
{
    ASSERT_EQ(script({ "resolver-drops", m_tag }), 0);
    enterClient();
    TraceRecorder recorder;
    trace(recorder, "target.trace.test", 20000);
    EXPECT_EQ(recorder.shape(), kHeader4 + kHop1v4 + kHop2v4 + "\n   3 target.trace.test (198.18.3.2) T ms T ms T ms");
    static const QRegularExpression time(QStringLiteral("(\\d+\\.\\d{3}) ms"));
    int times = 0;
    for (QRegularExpressionMatchIterator it = time.globalMatch(recorder.transcript()); it.hasNext(); ++times) {
        // Far above what a sub-millisecond path can take, far below the lookup's second.
        EXPECT_LT(it.next().captured(1).toDouble(), 50.0) << recorder.transcript().toStdString();
    }
    EXPECT_EQ(times, 9);
}

// ---- Routers that reject ------------------------------------------------------------------

struct RejectCase
{
    const char *name;
    const char *host;
    const char *rejectWith;
    const char *fragment;
};

class TraceReject : public TraceNamespaces, public ::testing::WithParamInterface<RejectCase> {};

// r2 rejects the probes of hop 3: each answer stands on hop 3's line with its mark, and
// the trace ends with that hop.
TEST_P(TraceReject, RejectedHopIsMarkedOnItsOwnLineAndEndsTheTrace)
{
    const RejectCase &c = GetParam();
    ASSERT_EQ(script({ "reject", m_tag, "r2", "3", c.rejectWith }), 0);
    enterClient();
    TraceRecorder recorder;
    trace(recorder, c.host, 20000);

    const bool ipv6 = QString(c.host).contains('6');
    const QString answer = QStringLiteral(" T ms") + c.fragment;
    const QString shape = recorder.shape();
    EXPECT_TRUE(shape.endsWith(ipv6 ? QStringLiteral("\n   2 2001:db8:12::2 (2001:db8:12::2) T ms T ms T ms"
                                                     "\n   3 2001:db8:12::2 (2001:db8:12::2)%1")
                                          .arg(answer.repeated(3))
                                    : QStringLiteral("%1\n   3 198.18.2.2 (198.18.2.2)%2").arg(kHop2v4, answer.repeated(3))))
        << shape.toStdString();
    EXPECT_EQ(recorder.ends(), 1);
    EXPECT_EQ(recorder.fragmentsBeforeEnd(), int(recorder.fragments().size()));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TraceReject,
    ::testing::Values(RejectCase { "HostUnreachable", "target.trace.test", "icmp type host-unreachable", " !H" },
                      RejectCase { "NetUnreachable", "target.trace.test", "icmp type net-unreachable", " !N" },
                      RejectCase { "ProtocolUnreachable", "target.trace.test", "icmp type prot-unreachable", " !P" },
                      RejectCase { "AdminProhibited", "target.trace.test", "icmp type admin-prohibited", " !X" },
                      RejectCase { "HostProhibited", "target.trace.test", "icmp type host-prohibited", " !<10>" },
                      RejectCase { "Ipv6AddressUnreachable", "target6.trace.test", "icmpv6 type addr-unreachable",
                                   " !H" },
                      RejectCase { "Ipv6NoRoute", "target6.trace.test", "icmpv6 type no-route", " !N" },
                      RejectCase { "Ipv6AdminProhibited", "target6.trace.test", "icmpv6 type admin-prohibited",
                                   " !P" },
                      RejectCase { "Ipv6RejectRoute", "target6.trace.test", "icmpv6 type reject-route", " !<6>" }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Silent routers -------------------------------------------------------------------------

TEST_F(TraceNamespaces, SilentRouterGivesStarsAndTheTraceGoesOn)
{
    ASSERT_EQ(script({ "silent", m_tag, "r1" }), 0);
    enterClient();
    TraceRecorder recorder;
    // A one-second time-out keeps the silent hop short; the rules are the same.
    trace(recorder, "target.trace.test", 20000, 1.0);
    EXPECT_EQ(recorder.shape(), kHeader4 + "\n   1  * * *" + kHop2v4
                                    + "\n   3 target.trace.test (198.18.3.2) T ms T ms T ms");
    const std::vector<QString> fragments = recorder.fragments();
    ASSERT_GE(fragments.size(), 4u);
    EXPECT_EQ(fragments[1], "\n   1  *");
    EXPECT_EQ(fragments[2], " *");
    EXPECT_EQ(fragments[3], " *");
}

TEST_F(TraceNamespaces, SixSilentHopsEndTheTraceWithoutMoreText)
{
    ASSERT_EQ(script({ "drop-beyond", m_tag, "r2" }), 0);
    enterClient();
    TraceRecorder recorder;
    // A one-second time-out keeps the six silent hops short; the rules are the same.
    trace(recorder, "target.trace.test", 90000, 1.0);
    EXPECT_EQ(recorder.shape(), kHeader4 + kHop1v4 + kHop2v4
                                    + "\n   3  * * *\n   4  * * *\n   5  * * *\n   6  * * *\n   7  * * *\n   8  * * *");
    EXPECT_EQ(recorder.ends(), 1);
    EXPECT_FALSE(recorder.endOnMainThread());
}

TEST_F(TraceNamespaces, CancelMidTraceDeliversNothingMore)
{
    ASSERT_EQ(script({ "drop-beyond", m_tag, "r2" }), 0);
    enterClient();
    TraceRecorder recorder;
    CTraceRouteWrapper engine;
    engine.hostName = QStringLiteral("target.trace.test");
    engine.timeout = 1.0;
    engine.outputDelegate = &recorder;
    ASSERT_TRUE(engine.startTraceRoute());
    ASSERT_TRUE(waitUntil([&] { return recorder.transcript().contains("\n   3  *"); }, 20000))
        << recorder.transcript().toStdString();
    engine.cancelTraceRoute();
    recorder.markCancelled();
    const int before = int(recorder.fragments().size());
    // The cancel ends the trace's thread; what it queued runs before the marker.
    ASSERT_TRUE(waitUntil([&] { return engine.subThread->isFinished(); }, 5000));
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(int(recorder.fragments().size()), before);
    EXPECT_EQ(recorder.afterCancel(), 0);
    EXPECT_EQ(recorder.ends(), 0);
}

// A namespace with nothing but its loopback has no route to any other address: not one
// probe of hop 1 goes out, and the trace ends at once with the send error.
TEST(TraceWithoutRoute, HopWhoseEverySendFailsEndsTheTrace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to create a network namespace";
    TestNamespace isolated(QStringLiteral("ostrel-tr-none-%1").arg(::getpid()));
    ASSERT_TRUE(isolated.ok());
    TraceRecorder recorder;
    CTraceRouteWrapper engine;
    engine.hostName = QStringLiteral("198.51.100.7");
    engine.outputDelegate = &recorder;
    ASSERT_TRUE(engine.startTraceRoute());
    ASSERT_TRUE(waitUntil([&] { return recorder.ends() == 1; }, 10000)) << recorder.transcript().toStdString();
    EXPECT_EQ(recorder.transcript(), "traceroute to 198.51.100.7 (198.51.100.7) , 5 relative hops max, 52 byte packets\n"
                                         + QString::fromLocal8Bit(std::strerror(ENETUNREACH)));
    EXPECT_FALSE(recorder.endOnMainThread());
}

// ---- Helpers on the client's interfaces, routes and neighbours ----------------------------

TEST_F(TraceNamespaces, InterfaceAddressesAndHardwareAddress)
{
    ASSERT_EQ(script({ "helpers", m_tag }), 0);
    QProcess ip;
    ip.start("ip", { "-n", client(), "-6", "-o", "addr", "show", "dev", "d0" });
    ASSERT_TRUE(ip.waitForFinished());
    const QStringList lines = QString::fromUtf8(ip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    const QString last = lines.last().section(' ', 3, 3, QString::SectionSkipEmpty).section('/', 0, 0);
    enterClient();

    EXPECT_EQ(CNetworkHelper::localIPAddressWithVersionNumber(6, "d0"), last);
    EXPECT_TRUE(last == "2001:db8:99::1" || last == "2001:db8:99::2") << last.toStdString();
    EXPECT_TRUE(CNetworkHelper::localIPAddressWithVersionNumber(4, "d0").isNull());
    EXPECT_EQ(CNetworkHelper::localIPAddressWithVersionNumber(4, "c0"), "198.18.1.2");
    EXPECT_EQ(CNetworkHelper::getLocalMacAddressWithInterface("d0"), "02:AA:BB:CC:DD:0E");

    EXPECT_EQ(CNeighbourTable::hardwareAddressWithIPAddress("198.18.1.77"), "02:11:22:33:44:5A");
    EXPECT_TRUE(CNeighbourTable::hardwareAddressWithIPAddress("198.18.1.78").isNull());
    EXPECT_TRUE(CNeighbourTable::hardwareAddressWithIPAddress("not an address").isNull());
}

TEST_F(TraceNamespaces, RoutingTableGivesTheDefaultGateway)
{
    // A route with two next hops reads as its first; a blackhole route has none.
    for (const QStringList &route : {QStringList {"203.0.113.0/24", "metric", "7", "nexthop", "via", "198.18.1.77", "dev",
                                                  "c0", "nexthop", "via", "198.18.1.1", "dev", "c0"},
                                     QStringList {"blackhole", "192.0.2.0/24"}})
        ASSERT_EQ(QProcess::execute("ip", QStringList {"-n", client(), "route", "add"} + route), 0);
    enterClient();
    // The count is a diagnostic line on standard error; standard output stays the program's.
    QLoggingCategory::setFilterRules(QStringLiteral("ostrel.network.info=true"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const QList<CCustomRouter> routes = CCustomRouter::getRoutes();
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    QLoggingCategory::setFilterRules(QString());
    EXPECT_NE(diagnostics.find("Total routes: " + std::to_string(routes.size())), std::string::npos) << diagnostics;

    const CCustomRouter *defaultRoute = nullptr;
    auto routeTo = [&routes](const QString &destination) -> const CCustomRouter * {
        for (const CCustomRouter &route : routes) {
            if (route.getAddrStringByIndex(CCustomRouter::AddrDestination) == destination && route.m_rtm.rtm_dst_len == 24)
                return &route;
        }
        return nullptr;
    };
    for (const CCustomRouter &route : routes) {
        if (route.isDefaultRoute() && !defaultRoute)
            defaultRoute = &route;
    }
    const CCustomRouter *linkRoute = routeTo("198.18.1.0");
    const CCustomRouter *multipath = routeTo("203.0.113.0");
    const CCustomRouter *blackhole = routeTo("192.0.2.0");
    ASSERT_NE(defaultRoute, nullptr);
    EXPECT_EQ(defaultRoute->getGateway(), "198.18.1.1");
    EXPECT_EQ(defaultRoute->getAddrStringByIndex(CCustomRouter::AddrDestination), "default");
    ASSERT_NE(linkRoute, nullptr);
    EXPECT_EQ(linkRoute->getGateway(), QStringLiteral("link #%1").arg(if_nametoindex("c0")));
    ASSERT_NE(multipath, nullptr);
    EXPECT_EQ(multipath->getGateway(), "198.18.1.77");
    EXPECT_EQ(multipath->m_rtm.rtm_index, if_nametoindex("c0"));
    EXPECT_EQ(multipath->m_rtm.rtm_priority, 7u);
    EXPECT_EQ(multipath->getAddrStringByIndex(CCustomRouter::AddrNetmask), "255.255.255.0");
    ASSERT_NE(blackhole, nullptr);
    EXPECT_EQ(blackhole->getGateway(), "none");
}

TEST_F(TraceNamespaces, NamesFromTheHostsFile)
{
    enterClient();
    sockaddr_in address {};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "198.18.1.1", &address.sin_addr);
    const QByteArray r1(reinterpret_cast<const char *>(&address), sizeof address);
    ::inet_pton(AF_INET, "198.18.2.2", &address.sin_addr);
    const QByteArray r2(reinterpret_cast<const char *>(&address), sizeof address);

    EXPECT_EQ(CNetworkHelper::CanonnameStringWithData(r1), "r1.trace.test");
    EXPECT_TRUE(CNetworkHelper::CanonnameStringWithData(r2).isNull());
    EXPECT_TRUE(CNetworkHelper::checkDomainName("target6.trace.test"));
    EXPECT_TRUE(CNetworkHelper::checkDomainName("target.trace.test"));
    EXPECT_FALSE(CNetworkHelper::checkDomainName("no-such-host.invalid"));
}
