// The echo request on the wire and the checks a reply must pass. No network.
#include "engines/CIcmpEchoPacket.h"
#include "engines/CIcmpError.h"
#include "engines/CNetworkHelper.h"
#include "engines/CPingWrapper.h"
#include "support/EchoReply.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

QByteArray ipv4Header(int ttl, int protocol = 1, int ihl = 5)
{
    QByteArray header(ihl * 4, '\0');
    header[0] = char(0x40 | ihl);
    header[8] = char(ttl);
    header[9] = char(protocol);
    return header;
}

// An echo reply as the host would send it for our request.
QByteArray echoReply(uint16_t identifier, uint16_t sequence)
{
    return echoReplyTo(
        CIcmpEchoPacket::echoRequest(AF_INET, identifier, sequence, CIcmpEchoPacket::standardPayload(sequence)));
}

} // namespace

struct PayloadCase
{
    uint16_t sequence;
    const char *text;
};

class PingPayload : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(PingPayload, CountsBottlesDownFromNinetyNine)
{
    const QByteArray payload = CIcmpEchoPacket::standardPayload(GetParam().sequence);
    EXPECT_EQ(payload.size(), 56);
    EXPECT_EQ(payload, QByteArray(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PingPayload,
    ::testing::Values(PayloadCase { 0, "                          99 bottles of beer on the wall" },
                      PayloadCase { 1, "                          98 bottles of beer on the wall" },
                      PayloadCase { 99, "                           0 bottles of beer on the wall" },
                      PayloadCase { 100, "                          99 bottles of beer on the wall" },
                      PayloadCase { 65535, "                          64 bottles of beer on the wall" }));

TEST(PingWire, RequestIsSixtyFourBytesWithHeaderFieldsInNetworkOrder)
{
    const QByteArray request = CIcmpEchoPacket::echoRequest(
        AF_INET, 0x1234, 0xabcd, CIcmpEchoPacket::standardPayload(0xabcd));
    ASSERT_EQ(request.size(), 64);
    EXPECT_EQ(uint8_t(request[0]), 8);
    EXPECT_EQ(uint8_t(request[1]), 0);
    EXPECT_EQ(uint8_t(request[4]), 0x12);
    EXPECT_EQ(uint8_t(request[5]), 0x34);
    EXPECT_EQ(uint8_t(request[6]), 0xab);
    EXPECT_EQ(uint8_t(request[7]), 0xcd);
    EXPECT_EQ(CIcmpEchoPacket::checksum(request), 0) << "a correct checksum sums to zero";

    const QByteArray request6 = CIcmpEchoPacket::echoRequest(
        AF_INET6, 0x1234, 7, CIcmpEchoPacket::standardPayload(7));
    ASSERT_EQ(request6.size(), 64);
    EXPECT_EQ(uint8_t(request6[0]), 128);
    EXPECT_EQ(uint8_t(request6[2]), 0) << "the kernel fills in the ICMPv6 checksum";
    EXPECT_EQ(uint8_t(request6[3]), 0);
}

struct ChecksumCase
{
    QByteArray bytes;
    uint16_t sum;
};

TEST(PingWire, InternetChecksum)
{
    const std::vector<ChecksumCase> cases = {
        // RFC 1071's example words 0001 f203 f4f5 f6f7 sum to ddf2, complement 220d.
        { QByteArray::fromHex("0001f203f4f5f6f7"), 0x220d },
        { QByteArray(), 0xffff },
        { QByteArray::fromHex("ff"), 0x00ff },   // an odd byte is padded with zero
        { QByteArray::fromHex("ffff"), 0x0000 },
        { QByteArray::fromHex("0800000012340000"), 0xe5cb },
    };
    for (const ChecksumCase &c : cases)
        EXPECT_EQ(CIcmpEchoPacket::checksum(c.bytes), c.sum) << c.bytes.toHex().constData();
}

struct SequenceCase
{
    uint16_t sequence;
    uint16_t next;
    bool wrapped;
    bool valid;
};

TEST(PingWire, SequenceValidityBeforeAndAfterWrap)
{
    const std::vector<SequenceCase> cases = {
        { 0, 0, false, false },      // nothing sent yet
        { 0, 1, false, true },
        { 5, 6, false, true },
        { 6, 6, false, false },      // not sent yet
        { 65534, 65535, false, true },
        { 65535, 0, true, true },    // the last one before the wrap
        { 0, 1, true, true },
        { 65535, 1, true, true },
        { uint16_t(65536 - 119), 0, true, true },   // 119 numbers old
        { uint16_t(65536 - 120), 0, true, false },  // 120 numbers old
        { 1, 1, true, false },       // not sent yet
        { 2, 1, true, false },
        { 100, 200, true, true },
        { 81, 200, true, true },
        { 80, 200, true, false },
    };
    for (const SequenceCase &c : cases) {
        EXPECT_EQ(CIcmpEchoPacket::isValidSequence(c.sequence, c.next, c.wrapped), c.valid)
            << "sequence " << c.sequence << " next " << c.next << " wrapped " << c.wrapped;
    }
}

TEST(PingWire, ValidReplyWithAndWithoutIpHeader)
{
    const QByteArray icmp = echoReply(0x4242, 3);
    CIcmpEchoPacket::Reply reply;
    ASSERT_TRUE(CIcmpEchoPacket::checkReply(AF_INET, true, ipv4Header(57) + icmp, 0x4242, 4, false, &reply));
    EXPECT_EQ(reply.icmp, icmp) << "handed on without its IP header";
    EXPECT_EQ(reply.sequenceNumber, 3);
    EXPECT_EQ(reply.headerTtl, 57);

    // A header with options: IHL 6 means 24 bytes to skip.
    ASSERT_TRUE(CIcmpEchoPacket::checkReply(AF_INET, true, ipv4Header(9, 1, 6) + icmp, 0x4242, 4, false, &reply));
    EXPECT_EQ(reply.icmp, icmp);

    ASSERT_TRUE(CIcmpEchoPacket::checkReply(AF_INET, false, icmp, 0x4242, 4, false, &reply));
    EXPECT_EQ(reply.headerTtl, -1);
}

TEST(PingWire, RepliesThatAreNotOursAreIgnored)
{
    const uint16_t id = 0x4242;
    QByteArray wrongType = echoReply(id, 3);
    wrongType[0] = 8;   // our own request seen on a raw socket
    QByteArray badChecksum = echoReply(id, 3);
    badChecksum[20] = char(badChecksum[20] ^ 0x01);
    QByteArray wrongCode = echoReply(id, 3);
    wrongCode[1] = 1;
    QByteArray notIpv4 = ipv4Header(64) + echoReply(id, 3);
    notIpv4[0] = char(0x65);
    struct Case
    {
        const char *what;
        bool withHeader;
        QByteArray data;
    };
    const std::vector<Case> cases = {
        { "wrong identifier", false, echoReply(id + 1, 3) },
        { "wrong type", false, wrongType },
        { "wrong code", false, wrongCode },
        { "bad checksum", false, badChecksum },
        { "sequence not sent yet", false, echoReply(id, 4) },
        { "too short", false, echoReply(id, 3).left(7) },
        { "IPv4 reply shorter than 28 bytes", true, ipv4Header(64) + echoReply(id, 3).left(7) },
        { "not IP version 4", true, notIpv4 },
        { "not protocol ICMP", true, ipv4Header(64, 17) + echoReply(id, 3) },
        { "header length beyond the data", true, ipv4Header(64, 1, 15).left(20) + echoReply(id, 3).left(8) },
    };
    for (const Case &c : cases) {
        CIcmpEchoPacket::Reply reply;
        EXPECT_FALSE(CIcmpEchoPacket::checkReply(AF_INET, c.withHeader, c.data, id, 4, false, &reply)) << c.what;
    }
}

TEST(PingWire, Ipv6ReplyChecks)
{
    auto reply6 = [](uint8_t type, uint16_t id, uint16_t sequence) {
        QByteArray icmp = CIcmpEchoPacket::echoRequest(AF_INET6, id, sequence, CIcmpEchoPacket::standardPayload(sequence));
        icmp[0] = char(type);
        return icmp;
    };
    CIcmpEchoPacket::Reply reply;
    EXPECT_TRUE(CIcmpEchoPacket::checkReply(AF_INET6, false, reply6(129, 9, 0), 9, 1, false, &reply));
    EXPECT_FALSE(CIcmpEchoPacket::checkReply(AF_INET6, false, reply6(128, 9, 0), 9, 1, false, &reply));
    EXPECT_FALSE(CIcmpEchoPacket::checkReply(AF_INET6, false, reply6(129, 10, 0), 9, 1, false, &reply));
    EXPECT_TRUE(CIcmpEchoPacket::checkReply(AF_INET6, false, reply6(129, 9, 65500), 9, 10, true, &reply));
}

TEST(PingWire, ShortErrorTexts)
{
    EXPECT_EQ(CPingWrapper::shortErrorFromError(CIcmpError::lookup(EAI_NONAME)),
              "Invalid host name or IP address. Please check your Server Name.");
    EXPECT_EQ(CPingWrapper::shortErrorFromError(CIcmpError::system(ENETUNREACH)), "Network is unreachable");
    EXPECT_EQ(CPingWrapper::shortErrorFromError(CIcmpError::system(EPERM, "do this")), "do this");
    EXPECT_FALSE(CPingWrapper::shortErrorFromError(CIcmpError::noUsableAddress()).isEmpty());
}

TEST(NetworkHelper, IPAddressStringWithData)
{
    sockaddr_in v4 {};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "192.0.2.1", &v4.sin_addr);
    EXPECT_EQ(CNetworkHelper::IPAddressStringWithData(QByteArray(reinterpret_cast<char *>(&v4), sizeof v4)),
              "192.0.2.1");
    sockaddr_in6 v6 {};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "2001:db8::1", &v6.sin6_addr);
    EXPECT_EQ(CNetworkHelper::IPAddressStringWithData(QByteArray(reinterpret_cast<char *>(&v6), sizeof v6)),
              "2001:db8::1");
    EXPECT_TRUE(CNetworkHelper::IPAddressStringWithData(QByteArray()).isNull());
    EXPECT_TRUE(CNetworkHelper::IPAddressStringWithData(QByteArray(3, '\0')).isNull());
}

TEST(NetworkHelper, CanonnameStringWithHostOfNumericAddresses)
{
    // Numeric hosts never reach a name server.
    EXPECT_EQ(CNetworkHelper::CanonnameStringWithHost("127.0.0.1"), "127.0.0.1");
    EXPECT_TRUE(CNetworkHelper::CanonnameStringWithHost("::1").isNull()) << "IPv4 only";
}
