#pragma once

#include "CIcmpEchoPacket.h"
#include "CIcmpError.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class CAsyncHostLookup;
class QSocketNotifier;

// Sends ICMP/ICMPv6 echo requests to one host and reports validated replies. Lives on
// the thread that creates it: resolution results, socket reads and every signal are
// delivered on that thread's event loop. Resolution runs on a helper thread so that
// stopping never waits for a slow resolver.
//
// The socket is a datagram ("ping") socket when the kernel allows this user one
// (net.ipv4.ping_group_range), else a raw socket when the process has CAP_NET_RAW.
class CIcmpEchoClient : public QObject
{
    Q_OBJECT
public:
    enum class SocketKind { None, Datagram, Raw };

    explicit CIcmpEchoClient(const QString &hostName, QObject *parent = nullptr);
    ~CIcmpEchoClient() override;

    // Resolves the host, opens the socket, then emits started or failed.
    void start();
    // Closes the socket and forgets a resolution still under way; emits nothing more.
    void stop();

    // The size of the standard payload of later requests (56 bytes unless set).
    void setPayloadSize(int size) { m_payloadSize = size; }
    // One echo request with the standard payload (a null payload means the standard one).
    void sendPingWithData(const QByteArray &payload = QByteArray());

    QString hostName() const { return m_hostName; }
    // The resolved address as the resolver returned it (sockaddr_in or sockaddr_in6).
    QByteArray hostAddress() const { return m_hostAddress; }
    int hostAddressFamily() const;
    // The identifier replies are checked against: on a ping socket the kernel puts the
    // socket's port there, so this is that port, not the number we drew.
    uint16_t identifier() const { return m_identifier; }
    uint16_t nextSequenceNumber() const { return m_nextSequenceNumber; }
    bool nextSequenceNumberHasWrapped() const { return m_wrapped; }
    SocketKind socketKind() const { return m_socketKind; }

signals:
    void started(const QByteArray &address);
    void failed(const CIcmpError &error);
    // sendTime: PacketClock time taken right before the packet was handed to the socket.
    void packetSent(const QByteArray &packet, quint16 sequenceNumber, double sendTime);
    void packetSendFailed(const QByteArray &packet, quint16 sequenceNumber, const CIcmpError &error);
    // packet is the ICMP message without IP header; ttl is the IPv4 TTL or the IPv6
    // hop limit of the reply, -1 when the kernel did not tell; receiveTime is the
    // kernel's PacketClock stamp of the reply's arrival.
    void replyReceived(const QByteArray &packet, quint16 sequenceNumber, int ttl, double receiveTime);
    void unexpectedPacketReceived(const QByteArray &packet);

private:
    void startLookup();
    void lookupFinished(int lookupFailure, const QByteArray &address);
    CIcmpError openSocket();
    CIcmpError openDatagramSocket(int family, int protocol);
    CIcmpError openRawSocket(int family, int protocol);
    void configureSocket(int family);
    void readPackets();
    void handlePacket(const QByteArray &data, int controlTtl, double receiveTime);
    void failWithError(const CIcmpError &error);
    void closeSocket();

    QString m_hostName;
    QByteArray m_hostAddress;
    std::unique_ptr<CAsyncHostLookup> m_lookup;
    int m_socket = -1;
    SocketKind m_socketKind = SocketKind::None;
    QSocketNotifier *m_notifier = nullptr;
    uint16_t m_identifier = 0;
    int m_payloadSize = CIcmpEchoPacket::kPayloadSize;
    uint16_t m_nextSequenceNumber = 0;
    bool m_wrapped = false;
};
