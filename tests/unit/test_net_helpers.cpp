// The network helpers, route entries, the traceroute transcript pieces and a trace to
// this machine's own loopback address. No packet leaves the machine.
#include "engines/CCustomRouter.h"
#include "engines/CNetworkHelper.h"
#include "engines/CTraceRouteWrapper.h"
#include "net/TraceRecorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>

namespace {

QByteArray ipv4Packet(int length, uchar firstByte)
{
    QByteArray packet(length, '\0');
    if (length > 0)
        packet[0] = char(firstByte);
    return packet;
}

uint32_t ipv4(const char *text)
{
    in_addr address {};
    ::inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

} // namespace

// ---- ICMP header locators ------------------------------------------------------------

struct OffsetCase
{
    const char *name;
    QByteArray packet;
    bool isIPv6;
    qint64 offset;
};

class IcmpHeaderOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(IcmpHeaderOffset, LocatesTheHeaderOrGivesNotFound)
{
    const OffsetCase &c = GetParam();
    EXPECT_EQ(CNetworkHelper::icmpHeaderOffsetInPacket(c.packet, c.isIPv6), c.offset);
    const uchar *header = c.isIPv6 ? CNetworkHelper::icmp6InPacket(c.packet) : CNetworkHelper::icmpInPacket(c.packet);
    if (c.offset == CNetworkHelper::kIcmpHeaderNotFound)
        EXPECT_EQ(header, nullptr);
    else
        EXPECT_EQ(header, reinterpret_cast<const uchar *>(c.packet.constData()) + c.offset);
}

constexpr qint64 kNotFound = CNetworkHelper::kIcmpHeaderNotFound;

INSTANTIATE_TEST_SUITE_P(
    Packets, IcmpHeaderOffset,
    ::testing::Values(OffsetCase { "Ipv6AnyLength", QByteArray(3, '\x60'), true, 0 },
                      OffsetCase { "Ipv6Message", QByteArray(48, '\0'), true, 0 },
                      OffsetCase { "Ipv4TooShortForAnyHeader", ipv4Packet(27, 0x45), false, kNotFound },
                      OffsetCase { "Ipv4PlainHeader", ipv4Packet(28, 0x45), false, 20 },
                      OffsetCase { "Ipv4OptionsPastTheEnd", ipv4Packet(40, 0x4F), false, kNotFound },
                      OffsetCase { "Ipv4WithOptions", ipv4Packet(68, 0x4F), false, 60 },
                      OffsetCase { "VersionAndProtocolNotLookedAt", ipv4Packet(28, 0x05), false, 20 }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Local interface, names ------------------------------------------------------------

TEST(NetworkHelper, LocalAddressOnlyForVersionsFourAndSix)
{
    EXPECT_TRUE(CNetworkHelper::localIPAddressWithVersionNumber(5, "lo").isNull());
    EXPECT_TRUE(CNetworkHelper::localIPAddressWithVersionNumber(0, "lo").isNull());
    EXPECT_EQ(CNetworkHelper::localIPAddressWithVersionNumber(4, "lo"), "127.0.0.1");
    EXPECT_TRUE(CNetworkHelper::localIPAddressWithVersionNumber(4, "no-such-if9").isNull());
}

TEST(NetworkHelper, HardwareAddressInUpperCaseWithColons)
{
    const uchar bytes[6] = { 0x00, 0x1a, 0x2b, 0xc3, 0xd4, 0xef };
    EXPECT_EQ(CNetworkHelper::hardwareAddressString(bytes), "00:1A:2B:C3:D4:EF");
    EXPECT_EQ(CNetworkHelper::getLocalMacAddressWithInterface("lo"), "00:00:00:00:00:00");
    EXPECT_TRUE(CNetworkHelper::getLocalMacAddressWithInterface("no-such-if9").isNull());
}

TEST(NetworkHelper, NumericAddressesResolveWithoutAServer)
{
    EXPECT_TRUE(CNetworkHelper::checkDomainName("127.0.0.1"));
    EXPECT_TRUE(CNetworkHelper::checkDomainName("::1"));
    EXPECT_TRUE(CNetworkHelper::CanonnameStringWithData(QByteArray()).isNull());
}

// ---- Route entries ---------------------------------------------------------------------

struct RouteCase
{
    const char *name;
    CCustomRouter entry;
    bool isDefault;
    QString gateway;
};

CCustomRouter routeEntry(const char *destination, int addressBits, const CRouteAddress &gateway)
{
    CCustomRouter entry;
    entry.m_rtm.rtm_addrs = addressBits;
    entry.setAddr(CRouteAddress::inet(ipv4(destination)), CCustomRouter::AddrDestination);
    entry.setAddr(gateway, CCustomRouter::AddrGateway);
    return entry;
}

constexpr int kDst = 1 << CCustomRouter::AddrDestination;
constexpr int kGw = 1 << CCustomRouter::AddrGateway;

class RouteEntryText : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteEntryText, DefaultRouteAndGatewayText)
{
    const RouteCase &c = GetParam();
    EXPECT_EQ(c.entry.isDefaultRoute(), c.isDefault);
    EXPECT_EQ(c.entry.getGateway(), c.gateway);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RouteEntryText,
    ::testing::Values(
        RouteCase { "DefaultWithGateway", routeEntry("0.0.0.0", kDst | kGw, CRouteAddress::inet(ipv4("192.168.1.1"))),
                    true, "192.168.1.1" },
        RouteCase { "DefaultWithoutGatewayBit", routeEntry("0.0.0.0", kDst, CRouteAddress::inet(ipv4("192.168.1.1"))),
                    true, "none" },
        RouteCase { "LinkLevelGateway", routeEntry("192.168.1.0", kDst | kGw, CRouteAddress::link(4)), false,
                    "link #4" },
        RouteCase { "GatewayAllZero", routeEntry("10.0.0.0", kDst | kGw, CRouteAddress::inet(0)), false, "default" },
        RouteCase { "NoDestinationBit", routeEntry("0.0.0.0", kGw, CRouteAddress::inet(ipv4("10.1.2.3"))), false,
                    "10.1.2.3" },
        RouteCase { "OtherFamilyInHex",
                    routeEntry("10.0.0.0", kDst | kGw, CRouteAddress::raw(AF_INET6, QByteArray::fromHex("00000000fe80"))),
                    false, "00:00:00:00:fe:80" },
        RouteCase { "OtherFamilyWithoutLength",
                    routeEntry("10.0.0.0", kDst | kGw, CRouteAddress { 0, AF_INET6, {} }), false, "empty" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RouteEntry, SlotTextsOutsideTheSlots)
{
    CCustomRouter entry = routeEntry("0.0.0.0", kDst | kGw | (1 << 9), CRouteAddress::inet(ipv4("192.168.1.1")));
    EXPECT_EQ(entry.getAddrStringByIndex(CCustomRouter::AddrDestination), "default");
    EXPECT_EQ(entry.getAddrStringByIndex(CCustomRouter::AddrNetmask), "none");
    EXPECT_TRUE(entry.getAddrStringByIndex(9).isNull());
    EXPECT_EQ(entry.getAddrStringByIndex(10), "none");

    // Writing past the slots is ignored.
    entry.setAddr(CRouteAddress::inet(ipv4("1.2.3.4")), 8);
    EXPECT_EQ(entry.getGateway(), "192.168.1.1");
}

TEST(RouteEntry, LinkLevelAddressWithNameAndAddress)
{
    CRouteAddress address = CRouteAddress::link(2);
    address.sa_data[3] = 3;   // name length
    address.sa_data[4] = 3;   // address length
    memcpy(address.sa_data + 6, "en0\x00\x1c\x42", 6);
    CCustomRouter entry = routeEntry("10.0.0.0", kDst | kGw, address);
    EXPECT_EQ(entry.getGateway(), "en0:0.1c.42");
}

TEST(RouteEntry, AcceptsOnlyIpv4RoutesWithADestination)
{
    CRouteMessage message;
    message.header.rtm_addrs = kDst | kGw;
    const CRouteAddress destination = CRouteAddress::inet(0);
    const CRouteAddress gateway = CRouteAddress::inet(ipv4("198.18.1.1"));
    message.addresses = QByteArray(reinterpret_cast<const char *>(&destination), sizeof destination)
        + QByteArray(reinterpret_cast<const char *>(&gateway), sizeof gateway);

    std::optional<CCustomRouter> entry = CCustomRouter::getRoute(message);
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->isDefaultRoute());
    EXPECT_EQ(entry->getGateway(), "198.18.1.1");
    // Slots past the message's addresses stay zeroed.
    EXPECT_EQ(entry->m_addrs[CCustomRouter::AddrNetmask].sa_family, 0);

    CRouteMessage withoutDestination = message;
    withoutDestination.header.rtm_addrs = kGw;
    EXPECT_FALSE(CCustomRouter::getRoute(withoutDestination).has_value());

    CRouteMessage cloned = message;
    cloned.header.rtm_flags = RTM_F_CLONED;
    EXPECT_FALSE(CCustomRouter::getRoute(cloned).has_value());

    CRouteMessage ipv6 = message;
    const CRouteAddress ipv6Destination = CRouteAddress::raw(AF_INET6, QByteArray(14, '\0'));
    ipv6.addresses.replace(0, sizeof ipv6Destination,
                           QByteArray(reinterpret_cast<const char *>(&ipv6Destination), sizeof ipv6Destination));
    EXPECT_FALSE(CCustomRouter::getRoute(ipv6).has_value());
}

// ---- Traceroute transcript pieces ---------------------------------------------------------

struct HopCase
{
    int ttl;
    const char *hopLine;
    const char *silentHop;
};

class TraceHopText : public ::testing::TestWithParam<HopCase> {};

TEST_P(TraceHopText, IndentShrinksWithTheHopNumber)
{
    const HopCase &c = GetParam();
    EXPECT_EQ(CTraceRouteWrapper::hopLineText(c.ttl, "r.example", "192.0.2.1", 1.5f), c.hopLine);
    EXPECT_EQ(CTraceRouteWrapper::timeoutText(false, c.ttl), c.silentHop);
    EXPECT_EQ(CTraceRouteWrapper::timeoutText(true, c.ttl), " *");
}

INSTANTIATE_TEST_SUITE_P(Hops, TraceHopText,
                         ::testing::Values(HopCase { 9, "\n   9 r.example (192.0.2.1) 1.500 ms", "\n   9  *" },
                                           HopCase { 12, "\n 12 r.example (192.0.2.1) 1.500 ms", "\n 12  *" },
                                           HopCase { 100, "\n100 r.example (192.0.2.1) 1.500 ms", "\n100  *" }));

TEST(TraceText, HeaderAndReplyPieces)
{
    EXPECT_EQ(CTraceRouteWrapper::headerText("host.example", "192.0.2.7", 5),
              "traceroute to host.example (192.0.2.7) , 5 relative hops max, 52 byte packets");
    EXPECT_EQ(CTraceRouteWrapper::otherResponderText("b.example", "192.0.2.9", 0.25f),
              "\n     b.example (192.0.2.9) 0.250 ms");
    EXPECT_EQ(CTraceRouteWrapper::sameResponderText(12.3456f), " 12.346 ms");
}

struct AnswerCase
{
    bool isIPv6;
    int type;
    int code;
    const char *mark;
    bool ends;          // the target answered
    bool unreachable;   // a router could not forward the probe
};

class TraceAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TraceAnswer, Classification)
{
    const AnswerCase &c = GetParam();
    const CTraceRouteWrapper::Answer answer = CTraceRouteWrapper::classifyAnswer(c.isIPv6, c.type, c.code);
    EXPECT_EQ(answer.mark, c.mark);
    EXPECT_EQ(answer.endsTrace, c.ends);
    EXPECT_EQ(answer.unreachable, c.unreachable);
}

INSTANTIATE_TEST_SUITE_P(
    Ipv4, TraceAnswer,
    ::testing::Values(AnswerCase { false, 11, 0, "", false, false }, AnswerCase { false, 11, 1, " ?", false, false },
                      AnswerCase { false, 3, 0, " !N", false, true }, AnswerCase { false, 3, 1, " !H", false, true },
                      AnswerCase { false, 3, 2, " !P", false, true }, AnswerCase { false, 3, 3, "", true, false },
                      AnswerCase { false, 3, 4, " !F", false, true }, AnswerCase { false, 3, 5, " !S", false, true },
                      AnswerCase { false, 3, 13, " !X", false, true }, AnswerCase { false, 3, 15, " !C", false, true },
                      AnswerCase { false, 3, 14, " !V", false, true }, AnswerCase { false, 3, 10, " !<10>", false, true },
                      AnswerCase { false, 12, 1, " !<1>", false, false }, AnswerCase { false, 1, 4, " !<4>", false, false }));

INSTANTIATE_TEST_SUITE_P(
    Ipv6, TraceAnswer,
    ::testing::Values(AnswerCase { true, 3, 0, "", false, false }, AnswerCase { true, 3, 1, " ?", false, false },
                      AnswerCase { true, 1, 0, " !N", false, true }, AnswerCase { true, 1, 3, " !H", false, true },
                      AnswerCase { true, 1, 1, " !P", false, true }, AnswerCase { true, 1, 4, "", true, false },
                      AnswerCase { true, 1, 7, " !S", false, true }, AnswerCase { true, 1, 5, " !<5>", false, true },
                      AnswerCase { true, 1, 13, " !<13>", false, true }, AnswerCase { true, 11, 0, " !<0>", false, false },
                      AnswerCase { true, 2, 0, " !<0>", false, false }));

// ---- The engine on loopback ---------------------------------------------------------------

namespace {

// Loopback traces ask for the reverse name of 127.0.0.1, which must come from the hosts
// file: no name server may be asked.
bool hostsFileNamesLoopback()
{
    QFile hosts(QStringLiteral("/etc/hosts"));
    return hosts.open(QIODevice::ReadOnly) && hosts.readAll().contains("127.0.0.1");
}

// Starts a trace of a loopback address (127.0.0.1 unless told) that writes to recorder.
bool startLoopbackTrace(CTraceRouteWrapper &engine, TraceRecorder &recorder,
                        const QString &host = QStringLiteral("127.0.0.1"))
{
    engine.hostName = host;
    engine.outputDelegate = &recorder;
    return engine.startTraceRoute();
}

} // namespace

TEST(TraceRoute, DefaultsAndNoStartWithoutHost)
{
    CTraceRouteWrapper engine;
    EXPECT_EQ(engine.timeout, 5.0);
    EXPECT_EQ(engine.max_e_ttl, 5);
    EXPECT_EQ(engine.ttl_first_no_response, 0);
    EXPECT_FALSE(engine.startTraceRoute());
    EXPECT_EQ(engine.subThread, nullptr);
}

TEST(TraceRoute, LoopbackTargetEndsAfterItsThirdPortUnreachable)
{
    if (!hostsFileNamesLoopback())
        GTEST_SKIP() << "/etc/hosts has no name for 127.0.0.1";

    TraceRecorder recorder;
    CTraceRouteWrapper engine;
    ASSERT_TRUE(startLoopbackTrace(engine, recorder));
    EXPECT_FALSE(engine.startTraceRoute());
    ASSERT_TRUE(waitUntil([&] { return recorder.ends() == 1; }, 10000)) << recorder.transcript().toStdString();
    EXPECT_TRUE(recorder.endOnMainThread());

    const std::vector<QString> fragments = recorder.fragments();
    ASSERT_EQ(fragments.size(), 4u) << recorder.transcript().toStdString();
    EXPECT_EQ(fragments[0], "traceroute to 127.0.0.1 (127.0.0.1) , 5 relative hops max, 52 byte packets");
    EXPECT_TRUE(QRegularExpression("^\n   1 \\S+ \\(127\\.0\\.0\\.1\\) \\d+\\.\\d{3} ms$").match(fragments[1]).hasMatch())
        << fragments[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^ \\d+\\.\\d{3} ms$").match(fragments[2]).hasMatch());
    EXPECT_TRUE(QRegularExpression("^ \\d+\\.\\d{3} ms$").match(fragments[3]).hasMatch());
    EXPECT_EQ(recorder.fragmentsBeforeEnd(), 4);
}

// There is no route to a link-local address on the loopback interface, so no probe of
// hop 1 can be sent: the trace ends at once with the send error on a line of its own,
// instead of a hop of stars at a time up to the silent-hop limit.
TEST(TraceRoute, HopWhoseEverySendFailsEndsTheTraceWithTheError)
{
    TraceRecorder recorder;
    CTraceRouteWrapper engine;
    ASSERT_TRUE(startLoopbackTrace(engine, recorder, QStringLiteral("fe80::1%lo")));
    ASSERT_TRUE(waitUntil([&] { return recorder.ends() == 1; }, 10000)) << recorder.transcript().toStdString();
    EXPECT_FALSE(recorder.endOnMainThread());
    EXPECT_EQ(recorder.transcript(), "traceroute to fe80::1%lo (fe80::1%lo) , 5 relative hops max, 52 byte packets\n"
                                         + QString::fromLocal8Bit(std::strerror(ENETUNREACH)));
    EXPECT_EQ(recorder.fragmentsBeforeEnd(), 2);
}

TEST(TraceRoute, NothingArrivesAfterCancel)
{
    TraceRecorder recorder;
    CTraceRouteWrapper engine;
    ASSERT_TRUE(startLoopbackTrace(engine, recorder));
    engine.cancelTraceRoute();
    recorder.markCancelled();
    // Whatever the trace had got to, nothing more reaches the output, neither from its
    // thread (which the cancel ends) nor as an end event it posted to this one.
    ASSERT_TRUE(waitUntil([&] { return engine.subThread->isFinished(); }, 5000));
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(recorder.afterCancel(), 0);
    EXPECT_EQ(recorder.ends(), 0);
}

TEST(TraceRoute, CancelDropsAnEndAlreadyQueued)
{
    if (!hostsFileNamesLoopback())
        GTEST_SKIP() << "/etc/hosts has no name for 127.0.0.1";
    TraceRecorder recorder;
    CTraceRouteWrapper engine;
    ASSERT_TRUE(startLoopbackTrace(engine, recorder));
    // Without running this thread's events: the trace's thread posts the end to it after
    // the target's third answer and then finishes.
    QElapsedTimer clock;
    clock.start();
    while (!engine.subThread->isFinished() && clock.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(engine.subThread->isFinished()) << recorder.transcript().toStdString();
    ASSERT_EQ(recorder.fragments().size(), 4u) << recorder.transcript().toStdString();
    EXPECT_EQ(recorder.ends(), 0);

    engine.cancelTraceRoute();
    recorder.markCancelled();
    // The end queued before the cancel runs before this marker, and is dropped.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(recorder.ends(), 0);
    EXPECT_EQ(recorder.afterCancel(), 0);
}

TEST(TraceRoute, ACancelBeforeTheStartDoesNotHoldBackTheEnd)
{
    if (!hostsFileNamesLoopback())
        GTEST_SKIP() << "/etc/hosts has no name for 127.0.0.1";
    TraceRecorder recorder;
    CTraceRouteWrapper engine;
    engine.cancelTraceRoute();
    ASSERT_TRUE(startLoopbackTrace(engine, recorder));
    ASSERT_TRUE(waitUntil([&] { return recorder.ends() == 1; }, 10000)) << recorder.transcript().toStdString();
    EXPECT_TRUE(recorder.endOnMainThread());
    EXPECT_EQ(recorder.fragmentsBeforeEnd(), 4);
}
