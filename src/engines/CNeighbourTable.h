#pragma once

#include <QString>

// The kernel's neighbour (ARP) table, read through rtnetlink without privileges.
class CNeighbourTable
{
public:
    // The hardware address of the neighbour entry for one IPv4 address (numeric text),
    // as "AA:BB:CC:DD:EE:FF"; null when there is no complete entry or the text is not an
    // IPv4 address.
    static QString hardwareAddressWithIPAddress(const QString &ipv4Address);
};
