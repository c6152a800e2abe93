#pragma once

#include "CIcmpError.h"
#include "CTrackerItem.h"

#include <QByteArray>
#include <QString>

class TraceRouteAgent;

// What the traceroute agent reports to its driver, on the agent's thread. Every event is
// optional; the defaults do nothing.
class TraceRouteAgentDelegate
{
public:
    virtual ~TraceRouteAgentDelegate() = default;

    // The host has several addresses: "Warning: %@ has multiple addresses; using %@\n".
    virtual void traceRouteAgentWarningMessage(TraceRouteAgent *agent, const QString &message)
    { Q_UNUSED(agent) Q_UNUSED(message) }
    // The host resolved to address and the probe socket is ready.
    virtual void traceRouteAgentDidStartWithAddress(TraceRouteAgent *agent, const QByteArray &address)
    { Q_UNUSED(agent) Q_UNUSED(address) }
    // Resolution, socket, receive failure, or no probe of a TTL could be sent; the agent
    // has already stopped.
    virtual void traceRouteAgentDidFailWithError(TraceRouteAgent *agent, const CIcmpError &error)
    { Q_UNUSED(agent) Q_UNUSED(error) }
    // One probe went out whole.
    virtual void traceRouteAgentDidSendPacket(TraceRouteAgent *agent, const QByteArray &packet)
    { Q_UNUSED(agent) Q_UNUSED(packet) }
    // One probe could not be sent.
    virtual void traceRouteAgentDidFailToSendPacket(TraceRouteAgent *agent, const QByteArray &packet,
                                                    const CIcmpError &error)
    { Q_UNUSED(agent) Q_UNUSED(packet) Q_UNUSED(error) }
    // An ICMP (IPv4: starting with the IPv4 header) or ICMPv6 message answered probe;
    // address is the sender's socket address, receiveTime the kernel's PacketClock stamp
    // of the answer's arrival.
    virtual void traceRouteAgentDidReceivePingResponsePacket(TraceRouteAgent *agent, const QByteArray &packet,
                                                             const QByteArray &address, const CTrackerItem &probe,
                                                             double receiveTime)
    { Q_UNUSED(agent) Q_UNUSED(packet) Q_UNUSED(address) Q_UNUSED(probe) Q_UNUSED(receiveTime) }
    // A message too short to hold an ICMP header.
    virtual void traceRouteAgentDidReceiveUnexpectedPacket(TraceRouteAgent *agent, const QByteArray &packet)
    { Q_UNUSED(agent) Q_UNUSED(packet) }
};
