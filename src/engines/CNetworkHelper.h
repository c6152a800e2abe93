#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <utility>

// Stateless network helpers shared by the engines. Every operation blocks for as long
// as the resolver or the kernel takes and may be called on any thread.
class CNetworkHelper
{
public:
    // What icmpHeaderOffsetInPacket gives when the packet cannot hold an ICMP header.
    static constexpr qint64 kIcmpHeaderNotFound = std::numeric_limits<qint64>::max();

    // Numeric text of a socket address (sockaddr_in or sockaddr_in6 as the resolver or
    // recvfrom gave it); the null text when there is no data or it cannot be read.
    static QString IPAddressStringWithData(const QByteArray &addressData);
    // The canonical IPv4 name of host; the null text when it has none or the lookup
    // fails (which also prints "getaddrinfo: ..." to standard error).
    static QString CanonnameStringWithHost(const QString &host);

    // Six bytes of a hardware address as "%02X:%02X:%02X:%02X:%02X:%02X".
    static QString hardwareAddressString(const uchar *bytes);

    // Numeric text of the IPv4 (version 4) or IPv6 (version 6) address of the interface
    // named interfaceName; when it has several, the one enumerated last. Null when it
    // has none, the interface does not exist, or version is neither 4 nor 6.
    static QString localIPAddressWithVersionNumber(int version, const QString &interfaceName);
    // Numeric texts of every IPv6 address of the interface, in the order enumerated;
    // empty when it has none or does not exist.
    static QStringList localIPv6Addresses(const QString &interfaceName);
    // The IPv4 address and netmask (numeric texts) of the interface, the pair enumerated
    // last; nothing when it has none.
    static std::optional<std::pair<QString, QString>> localIPv4AddressAndNetmask(const QString &interfaceName);
    // The interface's hardware address as "AA:BB:CC:DD:EE:FF", null when the interface
    // does not exist or has no six-byte link-level address.
    static QString getLocalMacAddressWithInterface(const QString &interfaceName);
    // The canonical name of the host the address reverse-resolves to; null when it has
    // no reverse name or its name does not resolve (which also prints "getaddrinfo: ..."
    // to standard error). Callers fall back to the numeric text.
    static QString CanonnameStringWithData(const QByteArray &addressData);

    // Where the ICMP header starts in a received packet: 0 for an ICMPv6 message (the
    // socket hands it over without the IPv6 header), the IPv4 header length for an IPv4
    // packet, kIcmpHeaderNotFound when the packet is too short to hold both headers.
    static qint64 icmpHeaderOffsetInPacket(const QByteArray &packet, bool isIPv6);
    // The ICMP header inside an IPv4 packet (type in byte 0, code in byte 1), or null.
    // Points into packet, so it is valid while packet is.
    static const uchar *icmpInPacket(const QByteArray &packet);
    // The ICMPv6 header of a received ICMPv6 message, or null.
    static const uchar *icmp6InPacket(const QByteArray &packet);

    // True when the host name or numeric address resolves by an IPv4 or an IPv6 host
    // lookup.
    static bool checkDomainName(const QString &host);
};
