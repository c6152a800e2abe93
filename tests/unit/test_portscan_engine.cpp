// The port probe against real sockets on loopback, and the well-known port names.
#include "engines/CPortScanWrapper.h"
#include "support/LocalNames.h"
#include "support/ProbeRecorder.h"

#include <QTcpServer>
#include <arpa/inet.h>
#include <atomic>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// connect() calls of this program to g_countedPort, counted by the stand-in below.
std::atomic<int> g_connects{0};
std::atomic<uint16_t> g_countedPort{0};

uint16_t portOf(const sockaddr *address)
{
    if (address->sa_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(address)->sin_port);
    if (address->sa_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(address)->sin6_port);
    return 0;
}

} // namespace

// Stands in for the C library's connect() in this program (and in the libraries it
// loads), counting the calls before making them.
extern "C" int connect(int fd, const sockaddr *address, socklen_t length)
{
    using Connect = int (*)(int, const sockaddr *, socklen_t);
    static const auto real = reinterpret_cast<Connect>(::dlsym(RTLD_NEXT, "connect"));
    if (address && g_countedPort != 0 && portOf(address) == g_countedPort)
        ++g_connects;
    return real(fd, address, length);
}

namespace {

// A loopback port that nothing listens on (bound once, then freed).
uint16_t closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

class PortProbe : public ::testing::Test
{
protected:
    ProbeRecorder recorder;
    CPortScanWrapper probe{&recorder};
};

TEST_F(PortProbe, ListeningPortConnectsOnceAndIsClosedAtOnce)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    recorder.start();
    EXPECT_TRUE(probe.scanHost(QStringLiteral("127.0.0.1"), server.serverPort()));
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.opened, 1);
    EXPECT_TRUE(recorder.errors.isEmpty());

    QTcpSocket *accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    // The probe sent nothing and closed its side.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        accepted->read(1);
        return accepted->state() == QAbstractSocket::UnconnectedState;
    }, 2000));
    EXPECT_EQ(accepted->bytesAvailable(), 0);
}

TEST_F(PortProbe, FailuresGiveOneOutcomeEach)
{
    struct Case { const char *what; QString host; uint16_t port; bool started; };
    const Case cases[] = {
        {"refused at once", QStringLiteral("127.0.0.1"), closedPort(), true},
        {"refused on ::1", QStringLiteral("::1"), closedPort(), true},
        {"unresolvable name", kUnresolvable, 80, true},
        {"no host: cannot start", QString(), 80, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProbeRecorder one;
        CPortScanWrapper scan(&one);
        one.start();
        EXPECT_EQ(scan.scanHost(c.host, c.port), c.started);
        EXPECT_EQ(one.outcomes(), 0);   // never inside scanHost
        ASSERT_TRUE(one.waitFor(1));
        EXPECT_EQ(one.opened, 0);
        EXPECT_EQ(one.errors.size(), 1);
    }
}

TEST_F(PortProbe, RefusalIsReportedBeforeTheTimeOut)
{
    recorder.start();
    probe.scanHost(QStringLiteral("127.0.0.1"), closedPort());
    ASSERT_TRUE(recorder.waitFor(1));
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_NE(recorder.errors.constFirst(), QStringLiteral("timed out"));
}

TEST_F(PortProbe, EachAddressIsTriedOnce)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    struct Case { const char *what; QString host; uint16_t port; bool opened; };
    const Case cases[] = {
        {"closed on 127.0.0.1", QStringLiteral("127.0.0.1"), closedPort(), false},
        {"closed on ::1", QStringLiteral("::1"), closedPort(), false},
        {"listening", QStringLiteral("127.0.0.1"), server.serverPort(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProbeRecorder one;
        CPortScanWrapper scan(&one);
        g_connects = 0;
        g_countedPort = c.port;
        scan.scanHost(c.host, c.port);
        ASSERT_TRUE(one.waitFor(1));
        g_countedPort = 0;
        EXPECT_EQ(one.opened, c.opened ? 1 : 0);
        EXPECT_EQ(g_connects, 1);
    }
}

TEST_F(PortProbe, SecondProbeReplacesTheFirst)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    probe.scanHost(QStringLiteral("127.0.0.1"), server.serverPort());
    probe.scanHost(QStringLiteral("127.0.0.1"), closedPort());
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.opened, 0);
    EXPECT_EQ(recorder.errors.size(), 1);
}

TEST_F(PortProbe, CancelDeliversNothing)
{
    probe.scanHost(QStringLiteral("127.0.0.1"), closedPort());
    probe.cancel();
    EXPECT_FALSE(recorder.waitFor(1, 2 * CPortScanWrapper::kTimeoutMs));
    EXPECT_EQ(recorder.outcomes(), 0);
}

TEST(PortNames, TableLookup)
{
    const std::pair<long, const char *> cases[] = {
        {7, "(ECHO)"},    {22, "(SSH/SFTP)"}, {80, "(HTTP)"}, {115, "(SFTP)"},   {443, "(HTTPS)"},
        {587, "(SUBMISSION)"}, {1723, "(PPTP)"}, {8080, ""}, {0, ""},         {-22, ""},
    };
    for (const auto &[port, name] : cases)
        EXPECT_EQ(CPortScanWrapper::getMappedPortName(port), QString::fromLatin1(name)) << port;
}

} // namespace
