#pragma once

#include <QString>
#include <optional>

// What the current network query answers: the network the default IPv4 route leads to.
struct CCurrentNetworkAnswer
{
    QString ssid;              // the Wi-Fi SSID, or the interface name of a wired LAN
    QString bssid;             // the access point, or the default gateway's hardware address
    quint64 netType = 0;       // CNetworkNode::NetworkType
    QString interfaceName;
    QString localAddress;      // the interface's IPv4 address, null when it has none
    QString hardwareAddress;   // the interface's own hardware address, or null
    QString routerAddress;     // the default gateway's address, or null
};

// The current network on Linux. The interface is the setting "lan/interface" when set,
// else the one of the default IPv4 route. On Wi-Fi (nl80211) the answer is the
// association's SSID and BSSID; on a wired LAN the gateway's hardware address stands for
// the BSSID. Blocks (at most about a second) and may run on any thread.
class CCurrentNetwork
{
public:
    static constexpr const char *kInterfaceSetting = "lan/interface";

    // Nothing when there is no default route, no gateway hardware address or no
    // association.
    static std::optional<CCurrentNetworkAnswer> query();

private:
    static std::optional<CCurrentNetworkAnswer> wirelessAnswer(const QString &interfaceName);
    static QString gatewayHardwareAddress(const QString &gateway);
};
