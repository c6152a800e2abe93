#pragma once

#include "lan/CLanScanWrapper.h"

#include <QStringList>
#include <vector>

// A device record as a scan report makes it.
inline DeviceNodePtr deviceNode(const QString &address, const QString &mac = QStringLiteral("00:11:22:33:44:55"),
                                const QString &name = QString(), const QString &vendor = QStringLiteral(""),
                                const QDateTime &seen = QDateTime::fromSecsSinceEpoch(1'700'000'000))
{
    auto node = std::make_shared<CNetDeviceNode>();
    node->ipAddress = address;
    node->macAddress = mac;
    node->names.dnsName = name;
    node->vendor = vendor;
    node->lastReloadTime = seen;
    return node;
}

// A network whose devices were reported in this order.
inline NetworkNodePtr networkWith(const QStringList &addresses)
{
    auto network = std::make_shared<CNetworkNode>();
    for (const QString &address : addresses)
        network->replaceOrAddNode(deviceNode(address));
    return network;
}

// The addresses of a network's devices in list order.
inline QStringList addressesOf(const CNetworkNode &network)
{
    QStringList addresses;
    for (const DeviceNodePtr &node : network.nodeArr)
        addresses.append(node->ipAddress);
    return addresses;
}

// Every report of a scan, in order: "begin", "progress <host>" (progress × 255),
// "node <address>", "end".
class LanScanRecorder : public CLanScanDelegate
{
public:
    void CLanScanBeginning(CLanScanWrapper *) override { events.push_back(QStringLiteral("begin")); }
    void CLanScanProgress(CLanScanWrapper *, float progress) override
    {
        events.push_back(QStringLiteral("progress %1").arg(qRound(progress * 255)));
    }
    void CLanScanGetNode(CLanScanWrapper *, CNetDeviceNode *node) override
    {
        events.push_back(QStringLiteral("node ") + node->ipAddress);
    }
    void CLanScanFinished(CLanScanWrapper *) override
    {
        events.push_back(QStringLiteral("end"));
        finished = true;
    }

    std::vector<QString> events;
    bool finished = false;
};
