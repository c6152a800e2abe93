#include "CIcmpEchoPacket.h"

#include <cstdio>
#include <sys/socket.h>
#include <sys/types.h>

namespace {
constexpr uint8_t kEchoRequestV4 = 8;
constexpr uint8_t kEchoReplyV4 = 0;
constexpr uint8_t kEchoRequestV6 = 128;
constexpr uint8_t kEchoReplyV6 = 129;
constexpr uint8_t kProtocolIcmp = 1;
constexpr int kMinimumIpv4Reply = 28;   // 20-byte IP header + 8-byte ICMP header
}

QByteArray CIcmpEchoPacket::standardPayload(uint16_t sequenceNumber, int size)
{
    char text[kPayloadSize + 1];
    const ssize_t bottles = 99 - ssize_t(sequenceNumber % 100);
    std::snprintf(text, sizeof text, "%28zd bottles of beer on the wall", bottles);
    const QByteArray line(text, kPayloadSize);
    return size == kPayloadSize ? line : line.repeated(size / kPayloadSize + 1).left(size);
}

uint16_t CIcmpEchoPacket::checksum(const QByteArray &bytes)
{
    // Summing big-endian words keeps the result independent of the host's byte order.
    uint32_t sum = 0;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i + 1 < size; i += 2)
        sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (size % 2)
        sum += uint32_t(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(~sum);
}

QByteArray CIcmpEchoPacket::echoRequest(int family, uint16_t identifier, uint16_t sequenceNumber,
                                        const QByteArray &payload)
{
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = char(family == AF_INET6 ? kEchoRequestV6 : kEchoRequestV4);
    packet[4] = char(identifier >> 8);
    packet[5] = char(identifier & 0xff);
    packet[6] = char(sequenceNumber >> 8);
    packet[7] = char(sequenceNumber & 0xff);
    packet += payload;
    if (family != AF_INET6) {
        const uint16_t sum = checksum(packet);
        packet[2] = char(sum >> 8);
        packet[3] = char(sum & 0xff);
    }
    return packet;
}

bool CIcmpEchoPacket::isValidSequence(uint16_t sequenceNumber, uint16_t nextSequenceNumber, bool wrapped)
{
    if (!wrapped)
        return sequenceNumber < nextSequenceNumber;
    // next itself has not been sent yet, wrapped or not.
    const auto age = uint16_t(nextSequenceNumber - sequenceNumber);
    return age != 0 && age < kWrapWindow;
}

uint16_t CIcmpEchoPacket::readBigEndian16(const QByteArray &bytes, qsizetype offset)
{
    return uint16_t(uint8_t(bytes[offset]) << 8 | uint8_t(bytes[offset + 1]));
}

bool CIcmpEchoPacket::checkReply(int family, bool withIpHeader, const QByteArray &data,
                                 uint16_t identifier, uint16_t nextSequenceNumber, bool wrapped,
                                 Reply *reply)
{
    if (family == AF_INET6 || !withIpHeader)
        return checkIcmpPart(family, data, identifier, nextSequenceNumber, wrapped, reply);

    if (data.size() < kMinimumIpv4Reply)
        return false;
    const auto versionAndLength = uint8_t(data[0]);
    if ((versionAndLength >> 4) != 4 || uint8_t(data[9]) != kProtocolIcmp)
        return false;
    const int headerLength = (versionAndLength & 0x0f) * 4;
    if (headerLength + kHeaderSize > data.size())
        return false;
    if (!checkIcmpPart(family, data.mid(headerLength), identifier, nextSequenceNumber, wrapped, reply))
        return false;
    reply->headerTtl = uint8_t(data[8]);
    return true;
}

bool CIcmpEchoPacket::checkIcmpPart(int family, const QByteArray &icmp, uint16_t identifier,
                                    uint16_t nextSequenceNumber, bool wrapped, Reply *reply)
{
    if (icmp.size() < kHeaderSize)
        return false;
    // ICMPv6 checksums cover a pseudo-header; the kernel has checked them already.
    if (family != AF_INET6 && checksum(icmp) != 0)
        return false;
    const uint8_t expectedType = family == AF_INET6 ? kEchoReplyV6 : kEchoReplyV4;
    if (uint8_t(icmp[0]) != expectedType || icmp[1] != 0)
        return false;
    if (readBigEndian16(icmp, 4) != identifier)
        return false;
    const uint16_t sequenceNumber = readBigEndian16(icmp, 6);
    if (!isValidSequence(sequenceNumber, nextSequenceNumber, wrapped))
        return false;
    reply->icmp = icmp;
    reply->sequenceNumber = sequenceNumber;
    reply->headerTtl = -1;
    return true;
}
