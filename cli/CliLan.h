#pragma once

#include <QStringList>

// The LAN commands of ostrel-cli, on the same engine and records as the LAN screens.
// Each returns the exit status.
class CliLan
{
public:
    // lanscan: refreshes the current network, sweeps it, prints each device as it is
    // found and the network's description at the end; the record is saved at the start
    // and the end of the scan. 0 when the scan ran, 1 without a network, 2 for bad input.
    static int lanscan(const QStringList &args);
    // networks: the saved networks, one line each.
    static int networks(const QStringList &args);
    // wol IP MAC: 0 when the packet was sent, 1 when sending failed, 2 for bad input.
    static int wol(const QStringList &args);
};
