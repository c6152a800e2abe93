// What an ICMP socket hands over: echo replies checked before they count, and the
// time-exceeded and unreachable messages that traceroute classifies.
#include "FuzzInput.h"
#include "engines/CIcmpEchoPacket.h"
#include "engines/CNetworkHelper.h"
#include "engines/CTraceRouteWrapper.h"

#include <cstdlib>
#include <sys/socket.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t flags = input.byte();
    const bool isIPv6 = flags & 1;
    const bool withIpHeader = flags & 2;
    const bool wrapped = flags & 4;
    const uint16_t identifier = input.word();
    const uint16_t nextSequence = input.word();
    const QByteArray sender = input.field();
    const QByteArray packet = input.rest();

    CIcmpEchoPacket::Reply reply;
    if (CIcmpEchoPacket::checkReply(isIPv6 ? AF_INET6 : AF_INET, withIpHeader, packet, identifier,
                                    nextSequence, wrapped, &reply)) {
        if (reply.icmp.size() < CIcmpEchoPacket::kHeaderSize || reply.icmp.size() > packet.size())
            std::abort();
    }

    CNetworkHelper::icmpHeaderOffsetInPacket(packet, isIPv6);
    const uchar *icmp = isIPv6 ? CNetworkHelper::icmp6InPacket(packet) : CNetworkHelper::icmpInPacket(packet);
    if (icmp && packet.size() >= 2)
        CTraceRouteWrapper::classifyAnswer(isIPv6, icmp[0], icmp[1]);
    CNetworkHelper::IPAddressStringWithData(sender);
    return 0;
}
