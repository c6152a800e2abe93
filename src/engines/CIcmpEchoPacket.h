#pragma once

#include <QByteArray>
#include <cstdint>

// The ICMP and ICMPv6 echo messages this app puts on the wire (RFC 792, RFC 4443) and
// the checks a received message must pass before it counts as a reply to us.
class CIcmpEchoPacket
{
public:
    static constexpr int kPayloadSize = 56;
    static constexpr int kHeaderSize = 8;
    // Replies older than this many sequence numbers are no longer ours once the
    // sequence has wrapped.
    static constexpr uint16_t kWrapWindow = 120;

    // 56 ASCII bytes: 99 - (sequence mod 100), right-aligned in 28 characters, then
    // " bottles of beer on the wall"; another size repeats or cuts that text.
    static QByteArray standardPayload(uint16_t sequenceNumber, int size = kPayloadSize);

    // Internet checksum (RFC 1071) as the 16-bit value that goes big-endian on the wire.
    static uint16_t checksum(const QByteArray &bytes);

    // Type 8 (IPv4) or 128 (IPv6), code 0, identifier, sequence, payload. The IPv4
    // checksum is filled in; for IPv6 it stays 0 because the kernel computes it over
    // the pseudo-header it alone knows.
    static QByteArray echoRequest(int family, uint16_t identifier, uint16_t sequenceNumber,
                                  const QByteArray &payload);

    // Before the first wrap only numbers already sent are valid; afterwards a window of
    // kWrapWindow numbers behind next counts.
    static bool isValidSequence(uint16_t sequenceNumber, uint16_t nextSequenceNumber, bool wrapped);

    // What a valid reply carries.
    struct Reply
    {
        QByteArray icmp;            // the ICMP message without any IP header
        uint16_t sequenceNumber = 0;
        int headerTtl = -1;         // TTL of the IPv4 header when one came with the data
    };

    // Checks data read from an ICMP socket. withIpHeader: raw IPv4 sockets hand over
    // the IP header, datagram (ping) sockets and all ICMPv6 sockets do not.
    static bool checkReply(int family, bool withIpHeader, const QByteArray &data,
                           uint16_t identifier, uint16_t nextSequenceNumber, bool wrapped,
                           Reply *reply);

private:
    static bool checkIcmpPart(int family, const QByteArray &icmp, uint16_t identifier,
                              uint16_t nextSequenceNumber, bool wrapped, Reply *reply);
    static uint16_t readBigEndian16(const QByteArray &bytes, qsizetype offset);
};
