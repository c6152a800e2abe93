// Real ping runs against this machine's own loopback addresses.
#include "engines/CIcmpEchoClient.h"
#include "engines/CPingWrapper.h"
#include "engines/SimplePingHelper.h"
#include "net/PingRecorder.h"
#include "support/IcmpAccess.h"
#include "support/LocalNames.h"
#include "support/TestNamespace.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <memory>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Whether this process may open any ICMP socket for family.
// Pings host until the reply with sequence lastSequence has come, then stops.
void pingUntil(CPingWrapper &engine, PingRecorder &recorder, const QString &host, int lastSequence)
{
    engine.setOutStream(&recorder);
    engine.runPingWithHost(host);
    const QString last = QStringLiteral("icmp_seq=%1 ").arg(lastSequence);
    ASSERT_TRUE(waitUntil([&] { return recorder.hasLineContaining(last); }, 10000)) << recorder.transcript().toStdString();
    engine.stopPing();
}

void expectCleanRun(const PingRecorder &recorder, const QString &address, int replies)
{
    const std::vector<PingRecorder::Line> lines = recorder.lines();
    ASSERT_EQ(int(lines.size()), replies + 2) << recorder.transcript().toStdString();

    EXPECT_EQ(lines.front().text, QStringLiteral("PING %1 (%1): 56 data bytes ").arg(address));
    EXPECT_EQ(lines.front().type, 0);
    EXPECT_FALSE(lines.front().onMainThread);
    for (int i = 0; i < replies; ++i) {
        const PingRecorder::Line &line = lines[size_t(i + 1)];
        const QRegularExpression reply(QStringLiteral("^64 bytes from %1: icmp_seq=%2 ttl=64 time=\\d+\\.\\d{3} ms$")
                                           .arg(QRegularExpression::escape(address))
                                           .arg(i));
        EXPECT_TRUE(reply.match(line.text).hasMatch()) << line.text.toStdString();
        EXPECT_EQ(line.type, 1);
        EXPECT_FALSE(line.onMainThread);
    }

    const PingRecorder::Line &statistics = lines.back();
    EXPECT_EQ(statistics.type, 0);
    EXPECT_TRUE(statistics.onMainThread);
    EXPECT_TRUE(statistics.text.startsWith(
        QStringLiteral("\n--- %1 ping statistics ---\n%2 packets transmitted, %2 received, 0.00% packet loss\n")
            .arg(address)
            .arg(replies)))
        << statistics.text.toStdString();
    const QRegularExpression roundTrip(
        QStringLiteral("round-trip  min / avg / max = (\\d+\\.\\d{3}) / (\\d+\\.\\d{3}) / (\\d+\\.\\d{3}) ms$"));
    const QRegularExpressionMatch match = roundTrip.match(statistics.text);
    ASSERT_TRUE(match.hasMatch()) << statistics.text.toStdString();
    EXPECT_LE(match.captured(1).toDouble(), match.captured(2).toDouble());
    EXPECT_LE(match.captured(2).toDouble(), match.captured(3).toDouble());
}

} // namespace

class PingLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!canOpenIcmpSocket(AF_INET))
            GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
    }
};

TEST_F(PingLoopback, Ipv4RunGivesRepliesAndStatistics)
{
    PingRecorder recorder;
    CPingWrapper engine;
    pingUntil(engine, recorder, QStringLiteral("127.0.0.1"), 2);
    expectCleanRun(recorder, QStringLiteral("127.0.0.1"), 3);
    EXPECT_EQ(recorder.selfStopped(), 0);

    // Nothing of the stopped run arrives later.
    const size_t count = recorder.lines().size();
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(recorder.lines().size(), count);
}

TEST_F(PingLoopback, Ipv6RunShowsTheHopLimit)
{
    if (!canOpenIcmpSocket(AF_INET6))
        GTEST_SKIP() << "no ICMPv6 socket for this user";
    PingRecorder recorder;
    CPingWrapper engine;
    pingUntil(engine, recorder, QStringLiteral("::1"), 1);
    expectCleanRun(recorder, QStringLiteral("::1"), 2);
}

TEST_F(PingLoopback, ProbeOfAnAnsweringAddressHearsOnce)
{
    QObject target;
    std::vector<QString> heard;
    SimplePingHelper::ping(QStringLiteral("127.0.0.1"), &target,
                           [&](const QString &address) { heard.push_back(address); });
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, 3000));
    waitUntil([] { return false; }, 1300);   // past the deadline
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front(), "127.0.0.1");
}

TEST_F(PingLoopback, WithoutAnySocketPermissionTheFailureSaysWhatToChange)
{
    // Capabilities belong to a thread: drop CAP_NET_RAW on one of ours and start a
    // client there. Ping sockets must be closed to us as well: as root, in a namespace of
    // the test's own whose ping group range is closed, else only where the host closes it.
    std::unique_ptr<TestNamespace> ns;
    if (::geteuid() == 0) {
        ns = std::make_unique<TestNamespace>(QStringLiteral("ostrel-perm-%1").arg(::getpid()));
        ASSERT_TRUE(ns->ok());
        ASSERT_TRUE(ns->sysctl("net.ipv4.ping_group_range=1 0"));
    }
    const int probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "ping sockets are open to this user here";
    }
    QString text;
    bool started = false;
    std::thread worker([&] {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] {};
        ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
        data[0].effective &= ~(1u << CAP_NET_RAW);
        data[0].permitted &= ~(1u << CAP_NET_RAW);
        ASSERT_EQ(syscall(SYS_capset, &header, data), 0);

        QEventLoop loop;
        CIcmpEchoClient client(QStringLiteral("127.0.0.1"));
        QObject::connect(&client, &CIcmpEchoClient::failed, &loop, [&](const CIcmpError &error) {
            text = CPingWrapper::shortErrorFromError(error);
            loop.quit();
        });
        QObject::connect(&client, &CIcmpEchoClient::started, &loop, [&] {
            started = true;
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        client.start();
        loop.exec();
    });
    worker.join();
    ASSERT_FALSE(started);
    EXPECT_TRUE(text.contains("net.ipv4.ping_group_range")) << text.toStdString();
    EXPECT_TRUE(text.contains("CAP_NET_RAW")) << text.toStdString();
}

TEST_F(PingLoopback, StartLineNamesTheResolvedHost)
{
    PingRecorder recorder;
    CPingWrapper engine;
    pingUntil(engine, recorder, QStringLiteral("localhost"), 0);
    const std::vector<PingRecorder::Line> lines = recorder.lines();
    ASSERT_FALSE(lines.empty());
    // The name is the IPv4 canonical name; the address is the first the resolver gave.
    EXPECT_TRUE(QRegularExpression("^PING localhost \\((127\\.0\\.0\\.1|::1)\\): 56 data bytes $").match(lines[0].text).hasMatch())
        << lines[0].text.toStdString();
}

// The client numbers its requests 0 to 65535 and then from 0 again; replies to the last
// numbers before the wrap still count after it. In a namespace of the test's own, so
// that no other ICMP socket sees the 65536 echoes.
TEST_F(PingLoopback, SequenceNumbersWrapAndRepliesAcrossTheWrapCount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for a network namespace of its own";
    TestNamespace ns(QStringLiteral("ostrel-wrap-%1").arg(::getpid()));
    ASSERT_TRUE(ns.ok());
    CIcmpEchoClient client(QStringLiteral("127.0.0.1"));
    bool started = false;
    std::set<quint16> replies;
    QObject::connect(&client, &CIcmpEchoClient::started, [&] { started = true; });
    QObject::connect(&client, &CIcmpEchoClient::replyReceived,
                     [&](const QByteArray &, quint16 sequence, int) { replies.insert(sequence); });
    client.start();
    ASSERT_TRUE(waitUntil([&] { return started; }, 5000));

    for (int sent = 0; sent < 65530; ++sent) {
        client.sendPingWithData();
        if (sent % 256 == 0)
            QCoreApplication::processEvents();
    }
    EXPECT_EQ(client.nextSequenceNumber(), 65530);
    EXPECT_FALSE(client.nextSequenceNumberHasWrapped());
    for (int sent = 0; sent < 10; ++sent)
        client.sendPingWithData();
    EXPECT_EQ(client.nextSequenceNumber(), 4);
    EXPECT_TRUE(client.nextSequenceNumberHasWrapped());

    const std::set<quint16> acrossTheWrap { 65530, 65531, 65532, 65533, 65534, 65535, 0, 1, 2, 3 };
    const auto heard = [&] {
        return std::count_if(acrossTheWrap.begin(), acrossTheWrap.end(), [&](quint16 s) { return replies.count(s) > 0; });
    };
    EXPECT_TRUE(waitUntil([&] { return heard() == 10; }, 5000)) << heard();
}

// ---- The client's resolution, which runs on a helper thread ---------------------------

namespace {

struct ClientEvents
{
    explicit ClientEvents(CIcmpEchoClient &client)
    {
        QObject::connect(&client, &CIcmpEchoClient::started, [this] { ++started; });
        QObject::connect(&client, &CIcmpEchoClient::failed, [this](const CIcmpError &error) {
            ++failed;
            lastError = error;
        });
    }
    int count() const { return started + failed; }

    int started = 0;
    int failed = 0;
    CIcmpError lastError;
};

// The positive control of a window in which nothing may arrive: a client of the same
// host, started now, has had its resolution delivered by the time this returns.
void waitForAnotherLookupOf(const QString &host)
{
    CIcmpEchoClient control(host);
    ClientEvents events(control);
    control.start();
    EXPECT_TRUE(waitUntil([&] { return events.count() > 0; }, 5000)) << host.toStdString();
}

} // namespace

TEST(IcmpEchoClientLookup, StopWhileResolvingDeliversNothing)
{
    for (const QString &host : { QStringLiteral("127.0.0.1"), QStringLiteral("::1"), kUnresolvable }) {
        CIcmpEchoClient client(host);
        ClientEvents events(client);
        client.start();
        client.stop();
        waitForAnotherLookupOf(host);
        EXPECT_EQ(events.count(), 0) << host.toStdString();
    }
}

TEST(IcmpEchoClientLookup, ResolverFailureIsALookupError)
{
    CIcmpEchoClient client(kUnresolvable);
    ClientEvents events(client);
    client.start();
    ASSERT_TRUE(waitUntil([&] { return events.count() > 0; }, 5000));
    EXPECT_EQ(events.started, 0);
    EXPECT_EQ(events.failed, 1);
    EXPECT_EQ(events.lastError.domain, CIcmpError::HostLookup);
    EXPECT_NE(events.lastError.lookupFailure, 0);
    EXPECT_TRUE(client.hostAddress().isEmpty());
}

TEST(IcmpEchoClientLookup, NumericHostsGiveTheirOwnFamily)
{
    for (const auto &[host, family] : { std::pair { QStringLiteral("127.0.0.1"), AF_INET },
                                        std::pair { QStringLiteral("::1"), AF_INET6 } }) {
        CIcmpEchoClient client(host);
        ClientEvents events(client);
        client.start();
        ASSERT_TRUE(waitUntil([&] { return events.count() > 0; }, 5000)) << host.toStdString();
        // Started, or failed later at the socket; either way the address was taken.
        EXPECT_NE(events.lastError.domain, CIcmpError::HostLookup) << host.toStdString();
        EXPECT_EQ(client.hostAddressFamily(), family) << host.toStdString();
        client.stop();
    }
}

TEST(IcmpEchoClientLookup, StartAgainForgetsTheFirstResolution)
{
    CIcmpEchoClient client(QStringLiteral("127.0.0.1"));
    ClientEvents events(client);
    client.start();
    client.start();
    ASSERT_TRUE(waitUntil([&] { return events.count() > 0; }, 5000));
    waitForAnotherLookupOf(client.hostName());
    EXPECT_EQ(events.count(), 1);
}
