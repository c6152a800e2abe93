// Ping runs between two network namespaces made by each test (scripts/netns-ping.sh):
// lost requests, late replies, the datagram and the raw socket path.
#include "engines/CIcmpEchoClient.h"
#include "engines/CIcmpEchoPacket.h"
#include "engines/CPingWrapper.h"
#include "engines/SimplePingHelper.h"
#include "net/NetNamespace.h"
#include "net/PingRecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kHostAddress = QStringLiteral("198.18.0.2");

// Answers echo requests in the host namespace from user space, holding back the reply
// to one sequence number by a delay, or with kUntilReleased until release(), so that it
// reaches the client after its time-out.
class DelayingResponder
{
public:
    static constexpr int kUntilReleased = -1;

    DelayingResponder(const QString &hostNamespace, uint16_t lateSequence, int delayMilliseconds)
        : m_thread([=, this] { run(hostNamespace, lateSequence, delayMilliseconds); })
    {
        while (!m_ready)
            std::this_thread::yield();
    }
    ~DelayingResponder()
    {
        m_stop = true;
        m_thread.join();
    }
    bool ok() const { return m_ok; }
    int lateRepliesSent() const { return m_lateSent; }
    void release() { m_released = true; }

private:
    struct Held
    {
        std::chrono::steady_clock::time_point due;
        QByteArray reply;
        sockaddr_in to;
    };

    void run(const QString &hostNamespace, uint16_t lateSequence, int delayMilliseconds)
    {
        const int fd = enterNamespace(hostNamespace) ? ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP) : -1;
        m_ok = fd >= 0;
        m_ready = true;
        if (fd < 0)
            return;
        std::vector<Held> held;
        while (!m_stop) {
            pollfd readable { fd, POLLIN, 0 };
            if (::poll(&readable, 1, 20) > 0) {
                char buffer[2048];
                sockaddr_in from {};
                socklen_t length = sizeof from;
                const ssize_t count = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length);
                const int headerLength = count > 0 ? (buffer[0] & 0x0f) * 4 : 0;
                if (count >= headerLength + 8 && uint8_t(buffer[headerLength]) == 8) {
                    QByteArray reply(buffer + headerLength, int(count - headerLength));
                    reply[0] = 0;
                    reply[2] = reply[3] = 0;
                    const uint16_t sum = CIcmpEchoPacket::checksum(reply);
                    reply[2] = char(sum >> 8);
                    reply[3] = char(sum & 0xff);
                    const uint16_t sequence = uint16_t(uint8_t(reply[6]) << 8 | uint8_t(reply[7]));
                    const auto delay = std::chrono::milliseconds(sequence == lateSequence ? delayMilliseconds : 0);
                    held.push_back({ std::chrono::steady_clock::now() + delay, reply, from });
                }
            }
            for (auto it = held.begin(); it != held.end();) {
                const bool late = uint16_t(uint8_t(it->reply[6]) << 8 | uint8_t(it->reply[7])) == lateSequence;
                if (late && delayMilliseconds == kUntilReleased ? !m_released
                                                                : it->due > std::chrono::steady_clock::now()) {
                    ++it;
                    continue;
                }
                ::sendto(fd, it->reply.constData(), size_t(it->reply.size()), 0,
                         reinterpret_cast<const sockaddr *>(&it->to), sizeof it->to);
                if (late)
                    ++m_lateSent;
                it = held.erase(it);
            }
        }
        ::close(fd);
    }

    std::atomic<bool> m_ready { false };
    std::atomic<bool> m_ok { false };
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_released { false };
    std::atomic<int> m_lateSent { 0 };
    std::thread m_thread;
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
        m_created = true;
        ASSERT_EQ(script({ "setup", m_tag }), 0);
        ASSERT_TRUE(m_original.remember());
    }
    void TearDown() override
    {
        // Back to our own namespace before the test's ones go away.
        m_original.goBack();
        if (m_created)
            script({ "teardown", m_tag });
    }

    int script(const QStringList &arguments) { return QProcess::execute(QStringLiteral(OSTREL_NETNS_PING), arguments); }
    // Threads this test starts from now on live in the client namespace too.
    void enterClient() { ASSERT_TRUE(enterNamespace(m_tag + "-c")); }
    QString hostNamespace() const { return m_tag + "-h"; }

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
    bool m_created = false;
    NamespaceReturn m_original;
};

TEST_F(PingNamespaces, DatagramSocketWithOneOfThreeRequestsLost)
{
    ASSERT_EQ(script({ "open-ping-group", m_tag }), 0);
    ASSERT_EQ(script({ "drop-seq", m_tag, "1" }), 0);
    enterClient();
    ASSERT_EQ(socketKindFor(kHostAddress), CIcmpEchoClient::SocketKind::Datagram);

    PingRecorder recorder;
    CPingWrapper engine;
    engine.setOutStream(&recorder);
    engine.runPingWithHost(kHostAddress);
    ASSERT_TRUE(waitUntil([&] { return recorder.hasLineContaining("icmp_seq=2 "); }, 10000))
        << recorder.transcript().toStdString();
    engine.stopPing();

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
    DelayingResponder responder(hostNamespace(), 1, DelayingResponder::kUntilReleased);
    ASSERT_TRUE(responder.ok());
    enterClient();
    ASSERT_EQ(socketKindFor(kHostAddress), CIcmpEchoClient::SocketKind::Raw);

    PingRecorder recorder;
    CPingWrapper engine;
    engine.setOutStream(&recorder);
    engine.runPingWithHost(kHostAddress);
    // The reply to 1 goes out once the client has given up on it, and before the
    // request that 3's reply answers.
    ASSERT_TRUE(waitUntil([&] { return recorder.hasLineContaining("Request timeout for icmp_seq 1"); }, 8000))
        << recorder.transcript().toStdString();
    responder.release();
    ASSERT_TRUE(waitUntil([&] { return responder.lateRepliesSent() == 1; }, 2000));
    ASSERT_TRUE(waitUntil([&] { return recorder.hasLineContaining("icmp_seq=3 "); }, 8000))
        << recorder.transcript().toStdString();
    engine.stopPing();

    const QString transcript = recorder.transcript();
    EXPECT_TRUE(transcript.contains("icmp_seq=0 ttl=64")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("\nRequest timeout for icmp_seq 1\n")) << transcript.toStdString();
    EXPECT_FALSE(transcript.contains("icmp_seq=1 ")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("4 packets transmitted, 3 received, 25.00% packet loss")) << transcript.toStdString();
}

TEST_F(PingNamespaces, Ipv6DatagramSocketShowsTheHopLimit)
{
    ASSERT_EQ(script({ "open-ping-group", m_tag }), 0);
    enterClient();
    ASSERT_EQ(socketKindFor("2001:db8:1::2"), CIcmpEchoClient::SocketKind::Datagram);

    PingRecorder recorder;
    CPingWrapper engine;
    engine.setOutStream(&recorder);
    engine.runPingWithHost("2001:db8:1::2");
    ASSERT_TRUE(waitUntil([&] { return recorder.hasLineContaining("icmp_seq=1 "); }, 8000))
        << recorder.transcript().toStdString();
    engine.stopPing();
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
    CPingWrapper engine;
    engine.setOutStream(&recorder);
    engine.runPingWithHost("no-such-host.invalid");
    ASSERT_TRUE(waitUntil([&] { return recorder.selfStopped() == 1; }, 10000));
    engine.stopPing();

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
