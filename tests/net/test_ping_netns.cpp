// Ping runs between two network namespaces made by each test (scripts/netns-ping.sh):
// lost requests, late replies, the datagram and the raw socket path.
#include "engines/CIcmpEchoClient.h"
#include "engines/CPingWrapper.h"
#include "engines/SimplePingHelper.h"
#include "support/ScriptedNamespaces.h"
#include "net/PingRecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <unistd.h>

namespace {

const QString kHostAddress = QStringLiteral("198.18.0.2");
// What the veth path may add to a round trip beyond the responder's hold, on a busy machine
// (about 0.1 ms here); a reply read late by this process added 0.4 ms and more.
constexpr double kPathAllowanceMilliseconds = 0.2;

// Answers echo requests in the host namespace from user space (echo_responder), each
// after a delay; the one with lateSequence after a delay of its own.
class DelayingResponder
{
public:
    DelayingResponder(const QString &hostNamespace, int delayMilliseconds, int lateSequence = -1,
                      int lateMilliseconds = 0)
    {
        QStringList arguments { hostNamespace, QString::number(delayMilliseconds) };
        if (lateSequence >= 0)
            arguments << QString::number(lateSequence) << QString::number(lateMilliseconds);
        m_process.start(QStringLiteral(OSTREL_ECHO_RESPONDER), arguments);
        m_ok = m_process.waitForReadyRead(5000) && m_process.readLine().trimmed() == "ready";
    }
    ~DelayingResponder()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool ok() const { return m_ok; }

    // The replies sent so far: sequence number and hold time in milliseconds, from the
    // request's arrival to the send of its reply.
    std::vector<std::pair<int, double>> replies()
    {
        while (m_process.canReadLine()) {
            const QList<QByteArray> fields = m_process.readLine().simplified().split(' ');
            if (fields.size() == 2)
                m_replies.emplace_back(fields[0].toInt(), fields[1].toDouble() / 1e6);
        }
        return m_replies;
    }
    int repliesTo(int sequence)
    {
        const auto all = replies();
        return int(std::count_if(all.begin(), all.end(), [&](const auto &reply) { return reply.first == sequence; }));
    }

private:
    QProcess m_process;
    bool m_ok = false;
    std::vector<std::pair<int, double>> m_replies;
};

} // namespace

class PingNamespaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to create network namespaces";
        static int counter = 0;
        m_tag = QStringLiteral("ostrel-ping-%1-%2").arg(::getpid()).arg(counter++);
        m_net = std::make_unique<ScriptedNamespaces>(OSTREL_NETNS_PING, m_tag);
        ASSERT_TRUE(m_net->build());
    }
    void TearDown() override { m_net.reset(); }

    int script(const QStringList &arguments) { return m_net->run(arguments); }
    // Threads this test starts from now on live in the client namespace too.
    void enterClient() { ASSERT_TRUE(m_net->enter(m_tag + "-c")); }
    QString hostNamespace() const { return m_tag + "-h"; }

    // Pings host until done() holds or milliseconds have passed (false), then stops.
    static bool pingUntil(PingRecorder &recorder, const QString &host, const std::function<bool()> &done,
                          int milliseconds)
    {
        CPingWrapper engine;
        engine.setOutStream(&recorder);
        engine.runPingWithHost(host);
        const bool reached = waitUntil(done, milliseconds);
        engine.stopPing();
        return reached;
    }

    static CIcmpEchoClient::SocketKind socketKindFor(const QString &host)
    {
        CIcmpEchoClient client(host);
        bool started = false;
        QObject::connect(&client, &CIcmpEchoClient::started, [&] { started = true; });
        client.start();
        waitUntil([&] { return started; }, 3000);
        return client.socketKind();
    }

    QString m_tag;
    std::unique_ptr<ScriptedNamespaces> m_net;
};

TEST_F(PingNamespaces, DatagramSocketWithOneOfThreeRequestsLost)
{
    ASSERT_EQ(script({ "open-ping-group", m_tag }), 0);
    ASSERT_EQ(script({ "drop-seq", m_tag, "1" }), 0);
    enterClient();
    ASSERT_EQ(socketKindFor(kHostAddress), CIcmpEchoClient::SocketKind::Datagram);

    PingRecorder recorder;
    ASSERT_TRUE(pingUntil(recorder, kHostAddress, [&] { return recorder.hasLineContaining("icmp_seq=2 "); }, 10000))
        << recorder.transcript().toStdString();

    const std::vector<PingRecorder::Line> lines = recorder.lines();
    ASSERT_EQ(lines.size(), 5u) << recorder.transcript().toStdString();
    EXPECT_EQ(lines[0].text, "PING 198.18.0.2 (198.18.0.2): 56 data bytes ");
    EXPECT_TRUE(lines[1].text.startsWith("64 bytes from 198.18.0.2: icmp_seq=0 ttl=64 time=")) << lines[1].text.toStdString();
    EXPECT_EQ(lines[2].text, "Request timeout for icmp_seq 1");
    EXPECT_EQ(lines[2].type, 2);
    EXPECT_TRUE(lines[3].text.startsWith("64 bytes from 198.18.0.2: icmp_seq=2 ttl=64 time=")) << lines[3].text.toStdString();
    EXPECT_TRUE(lines[4].text.startsWith(
        "\n--- 198.18.0.2 ping statistics ---\n3 packets transmitted, 2 received, 33.33% packet loss\n"
        "round-trip  min / avg / max = "))
        << lines[4].text.toStdString();
}

TEST_F(PingNamespaces, RawSocketLateReplyIsNeitherCountedNorPrinted)
{
    ASSERT_EQ(script({ "kernel-echo", m_tag, "0" }), 0);
    DelayingResponder responder(hostNamespace(), 0, 1, 3500);
    ASSERT_TRUE(responder.ok());
    enterClient();
    ASSERT_EQ(socketKindFor(kHostAddress), CIcmpEchoClient::SocketKind::Raw);

    PingRecorder recorder;
    const auto lateReplySentAndNextAnswered = [&] {
        return responder.repliesTo(1) == 1 && recorder.hasLineContaining("icmp_seq=3 ");
    };
    ASSERT_TRUE(pingUntil(recorder, kHostAddress, lateReplySentAndNextAnswered, 12000))
        << recorder.transcript().toStdString();

    const QString transcript = recorder.transcript();
    EXPECT_TRUE(transcript.contains("icmp_seq=0 ttl=64")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("\nRequest timeout for icmp_seq 1\n")) << transcript.toStdString();
    EXPECT_FALSE(transcript.contains("icmp_seq=1 ")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("4 packets transmitted, 3 received, 25.00% packet loss")) << transcript.toStdString();
}

class PingDelayedPath : public PingNamespaces, public ::testing::WithParamInterface<CIcmpEchoClient::SocketKind> {};

// Every reply leaves the host 20 ms after its request arrived. Round trips run from right
// before the send to the kernel's stamp of the reply, so each is its reply's hold plus the
// path's few microseconds, however late this process gets round to reading a reply, and
// the average is theirs. A reading that waited on this process is late on every reply;
// the first request alone also waits for the host's link address on the fresh path
// (0.4 ms and more here), so the middle of the four is held to the allowance.
TEST_P(PingDelayedPath, AverageIsTheResponderDelay)
{
    if (GetParam() == CIcmpEchoClient::SocketKind::Datagram) {
        ASSERT_EQ(script({ "open-ping-group", m_tag }), 0);
    }
    ASSERT_EQ(script({ "kernel-echo", m_tag, "0" }), 0);
    DelayingResponder responder(hostNamespace(), 20);
    ASSERT_TRUE(responder.ok());
    enterClient();
    ASSERT_EQ(socketKindFor(kHostAddress), GetParam());

    PingRecorder recorder;
    ASSERT_TRUE(pingUntil(recorder, kHostAddress, [&] { return recorder.hasLineContaining("icmp_seq=3 "); }, 8000))
        << recorder.transcript().toStdString();
    ASSERT_TRUE(waitUntil([&] { return responder.replies().size() == 4; }, 1000));
    const std::string transcript = recorder.transcript().toStdString();

    std::vector<double> times, excess;
    for (const auto &[sequence, hold] : responder.replies()) {
        const QRegularExpression line(QStringLiteral("icmp_seq=%1 ttl=\\d+ time=([\\d.]+) ms").arg(sequence));
        const QRegularExpressionMatch match = line.match(recorder.transcript());
        ASSERT_TRUE(match.hasMatch()) << sequence << transcript;
        times.push_back(match.captured(1).toDouble());
        excess.push_back(times.back() - hold);
    }
    std::sort(excess.begin(), excess.end());
    EXPECT_GE(excess.front(), -0.01) << transcript;   // never shorter than the hold (3-decimal times)
    EXPECT_LE((excess[1] + excess[2]) / 2, kPathAllowanceMilliseconds) << transcript;

    static const QRegularExpression average(QStringLiteral("min / avg / max = [\\d.]+ / ([\\d.]+) / "));
    const QRegularExpressionMatch match = average.match(recorder.transcript());
    ASSERT_TRUE(match.hasMatch()) << transcript;
    EXPECT_NEAR(match.captured(1).toDouble(), std::accumulate(times.begin(), times.end(), 0.0) / 4, 0.002) << transcript;
}

INSTANTIATE_TEST_SUITE_P(Sockets, PingDelayedPath,
                         ::testing::Values(CIcmpEchoClient::SocketKind::Datagram, CIcmpEchoClient::SocketKind::Raw),
                         [](const auto &info) {
                             return info.param == CIcmpEchoClient::SocketKind::Datagram ? "Datagram" : "Raw";
                         });

TEST_F(PingNamespaces, Ipv6DatagramSocketShowsTheHopLimit)
{
    ASSERT_EQ(script({ "open-ping-group", m_tag }), 0);
    enterClient();
    ASSERT_EQ(socketKindFor("2001:db8:1::2"), CIcmpEchoClient::SocketKind::Datagram);

    PingRecorder recorder;
    ASSERT_TRUE(pingUntil(recorder, "2001:db8:1::2", [&] { return recorder.hasLineContaining("icmp_seq=1 "); }, 8000))
        << recorder.transcript().toStdString();
    const QString transcript = recorder.transcript();
    EXPECT_TRUE(transcript.contains("64 bytes from 2001:db8:1::2: icmp_seq=0 ttl=64 time=")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("2 packets transmitted, 2 received, 0.00% packet loss")) << transcript.toStdString();
}

TEST_F(PingNamespaces, UnresolvableNameEndsTheRunByItself)
{
    // The client namespace has no route to any name server, so the lookup fails here
    // without a packet leaving the namespaces.
    enterClient();
    PingRecorder recorder;
    ASSERT_TRUE(pingUntil(recorder, "no-such-host.invalid", [&] { return recorder.selfStopped() == 1; }, 10000));

    const std::vector<PingRecorder::Line> lines = recorder.lines();
    ASSERT_EQ(lines.size(), 1u) << recorder.transcript().toStdString();
    EXPECT_EQ(lines[0].text, "Invalid host name or IP address. Please check your Server Name.");
    EXPECT_EQ(lines[0].type, 2);
}

// The client namespace has no route to 198.19.7.7: every send fails and is counted.
TEST_F(PingNamespaces, FailedSendsAreSaidAndCountedAsTransmitted)
{
    enterClient();
    PingRecorder recorder;
    CPingWrapper engine;
    engine.setOutStream(&recorder);
    engine.runPingWithHost("198.19.7.7");
    ASSERT_TRUE(waitUntil([&] { return recorder.lines().size() >= 3; }, 8000)) << recorder.transcript().toStdString();
    engine.stopPing();

    const std::vector<PingRecorder::Line> lines = recorder.lines();
    ASSERT_GE(lines.size(), 4u) << recorder.transcript().toStdString();
    EXPECT_EQ(lines[0].text, "PING 198.19.7.7 (198.19.7.7): 56 data bytes ");
    const size_t sends = lines.size() - 2;
    for (size_t i = 1; i <= sends; ++i) {
        EXPECT_EQ(lines[i].text, "ping: sendto: Network is unreachable");
        EXPECT_EQ(lines[i].type, 2);
    }
    EXPECT_EQ(lines.back().text, QStringLiteral("\n--- 198.19.7.7 ping statistics ---\n%1 packets transmitted, 0 received, "
                                                "100.00% packet loss\n")
                                     .arg(sends));
    EXPECT_EQ(recorder.selfStopped(), 0);
}

// Nothing answers: a time-out line, then statistics of 100% loss without a round-trip line.
TEST_F(PingNamespaces, HostThatNeverAnswers)
{
    ASSERT_EQ(script({ "kernel-echo", m_tag, "0" }), 0);
    enterClient();
    PingRecorder recorder;
    CPingWrapper engine;
    engine.setOutStream(&recorder);
    engine.runPingWithHost(kHostAddress);
    ASSERT_TRUE(waitUntil([&] { return recorder.lines().size() == 2; }, 8000)) << recorder.transcript().toStdString();
    engine.stopPing();

    const std::vector<PingRecorder::Line> lines = recorder.lines();
    ASSERT_EQ(lines.size(), 3u) << recorder.transcript().toStdString();
    EXPECT_EQ(lines[1].text, "Request timeout for icmp_seq 0");
    // The next request may have gone out before the stop.
    EXPECT_TRUE(QRegularExpression("^\n--- 198\\.18\\.0\\.2 ping statistics ---\n[12] packets transmitted, 0 received, "
                                   "100\\.00% packet loss\n$")
                    .match(lines[2].text)
                    .hasMatch())
        << lines[2].text.toStdString();
}

TEST_F(PingNamespaces, StoppingWhileResolvingPrintsNothing)
{
    enterClient();
    PingRecorder recorder;
    CPingWrapper engine;
    engine.setOutStream(&recorder);
    engine.runPingWithHost("no-such-host.invalid");
    engine.stopPing();
    // Positive control: a run of the same name started later has failed meanwhile.
    PingRecorder control;
    CPingWrapper later;
    later.setOutStream(&control);
    later.runPingWithHost("no-such-host.invalid");
    ASSERT_TRUE(waitUntil([&] { return control.selfStopped() == 1; }, 10000));
    EXPECT_TRUE(recorder.lines().empty()) << recorder.transcript().toStdString();
    EXPECT_EQ(recorder.selfStopped(), 0);
}

TEST_F(PingNamespaces, ProbeOfASilentAddressHearsNothingAfterOneSecond)
{
    ASSERT_EQ(script({ "kernel-echo", m_tag, "0" }), 0);
    enterClient();
    QObject target;
    std::vector<QString> heard;
    QElapsedTimer clock;
    clock.start();
    SimplePingHelper::ping(kHostAddress, &target, [&](const QString &address) { heard.push_back(address); });
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, 5000));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_TRUE(heard.front().isNull());
}

TEST_F(PingNamespaces, ProbeThatCannotSendHearsAtOnceAndOnlyOnce)
{
    enterClient();
    QObject target;
    std::vector<QString> heard;
    // No route to this address from the client namespace.
    SimplePingHelper::ping("198.19.7.7", &target, [&](const QString &address) { heard.push_back(address); });
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, 900));
    waitUntil([] { return false; }, 1300);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard.front().isNull());
}
