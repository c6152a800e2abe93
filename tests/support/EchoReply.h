#pragma once

#include "engines/CIcmpEchoPacket.h"

#include <QByteArray>

// The echo reply a host sends for an ICMP echo request (the ICMP part, no IP header):
// type 0 and the checksum made anew, everything else as the request had it.
inline QByteArray echoReplyTo(QByteArray request)
{
    request[0] = 0;
    request[2] = request[3] = 0;
    const uint16_t sum = CIcmpEchoPacket::checksum(request);
    request[2] = char(sum >> 8);
    request[3] = char(sum & 0xff);
    return request;
}
