#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The kernel's neighbour (ARP and IPv6 neighbour) table, read through rtnetlink without
// privileges: one read gives every usable entry, so a caller with many addresses to look
// up asks the kernel once.
class CNeighbourTable
{
public:
    // The complete entries of the table as they stand now; empty when it cannot be read.
    static CNeighbourTable read();

    // The hardware address of the entry for one IPv4 address (numeric text), as
    // "AA:BB:CC:DD:EE:FF"; null when there is no complete entry or the text is not an
    // IPv4 address.
    QString hardwareAddressOf(const QString &ipv4Address) const;
    // The IPv6 addresses whose entries carry the hardware address (either case), in
    // table order.
    QStringList ipv6AddressesOf(const QString &hardwareAddress) const;

    // One read for one address.
    static QString hardwareAddressWithIPAddress(const QString &ipv4Address);

private:
    struct Entry
    {
        bool isIPv6 = false;
        QString address;           // numeric text
        QString hardwareAddress;   // "AA:BB:CC:DD:EE:FF"
    };
    QList<Entry> m_entries;
};
