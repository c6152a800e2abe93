#pragma once

#include "CDeviceIdentification.h"
#include "CLanScanDelegate.h"
#include "CNetworkNode.h"
#include "CVendorTable.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>

struct CCurrentNetworkAnswer;

// The LAN scan engine, one for the whole process, living on the UI thread. It keeps the
// record of the current network up to date and sweeps the host numbers of its address
// block with one echo probe per sweep step (0.1 s unless set otherwise), reporting the
// scanning machine itself first and then each device that answers and whose hardware
// address the neighbour table knows, once its names are looked up (off the UI thread).
// Each sweep step reads the neighbour table once for all replies since the last step,
// which also gives a device's IPv6 addresses (one echo to the link's IPv6 nodes at the
// start fills the table with them).
// It never saves the record itself.
class CLanScanWrapper : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kHighestHost = 254;
    static constexpr float kProgressDivisor = 255;
    static constexpr quint16 kWakeOnLanPort = 60000;
    static constexpr int kWakeOnLanPayloadSize = 102;
    static inline const QString kUnknownVendor = QStringLiteral("Unknown");

    // The engine, made on first use: loads the vendor table, starts with an empty record.
    static CLanScanWrapper *sharedLanScanAgent();

    // Asks for the current network on a thread of its own and returns at once; the
    // answer is applied on the UI thread later (currentNetworkUpdated).
    void updateCurrentNetwork();
    NetworkNodePtr currentNetworkNode() const { return m_currentNetworkNode; }
    bool hasWirelessNetwork() const { return !m_currentNetworkNode->bSSID.isEmpty(); }

    // Starts a scan of the current network reporting to delegate. Without a local
    // address (or refused by the test guard) the delegate gets CLanScanFinished at once
    // and nothing else. A call while a scan runs is ignored.
    void scanNetworkWithDelegate(CLanScanDelegate *delegate);
    bool isScanning() const { return m_scanning; }
    // Sends the running scan's further reports to another receiver (a screen opened again
    // on the network being swept) in place of the first; false when no scan runs.
    bool rejoinScan(CLanScanDelegate *delegate);
    // The last progress reported in the running scan, 0 before the first.
    float scanProgress() const { return m_progress; }
    // The time between probes of the scans to come: the setting lan/sweep_interval_ms
    // unless a pace was given here (kept within the setting's bounds).
    void setProbeIntervalMs(int milliseconds);
    int probeIntervalMs() const;

    // Sends one wake-on-LAN packet for the hardware address (aa:bb:cc:dd:ee:ff, either
    // case) to the broadcast address of the address's /24 block, UDP port 60000.
    // 0 when sent, -1 otherwise with a line on standard error. Any thread.
    static int wakeOnLanIP(const QString &ipAddress, const QString &macAddress);
    // The six bytes of a hardware address text as wakeOnLanIP reads it, or nothing.
    // What is wrong with a hardware address text for wakeOnLanIP; empty when nothing is.
    static QString hardwareAddressProblem(const QString &macAddress);
    static std::optional<std::array<uchar, 6>> parseEtherAddress(const QByteArray &text);
    // The payload: six 0xFF bytes, then the hardware address 16 times.
    static QByteArray wakeOnLanPayload(const std::array<uchar, 6> &hardwareAddress);

    QString getVendor(const QString &hardwareAddress) const { return macList.vendor(hardwareAddress); }
    // The record a device report makes: the hardware address in upper case, the names,
    // the vendor from the table, "Unknown" for a hidden address with an empty (not null)
    // DNS name; active.
    DeviceNodePtr makeDeviceNode(const QString &address, const QString &macAddress, const CDeviceNames &names,
                                 const QDateTime &now) const;
    // The record of the scanning machine: its address and hardware address on the
    // network, its host name up to the first ".", marked as the local device.
    DeviceNodePtr makeLocalDeviceNode(const QString &address, const QString &macAddress, const QDateTime &now) const;

    // The sweep of one address: the probe prefix (first three network octets and a
    // point) and the network's last octet, after which the sweep starts; nothing when
    // the address or mask is not dotted IPv4 of four parts.
    struct SweepBlock
    {
        QString baseAddress;
        qint64 baseAddressEnd = 0;
    };
    static std::optional<SweepBlock> sweepBlock(const QString &address, const QString &netmask);

    CVendorTable macList;
    QString localAddress;
    QString netMask;
    QString baseAddress;
    qint64 baseAddressEnd = 0;
    qint64 currentHostAddress = 0;
    qint64 timerIterationNumber = 0;

signals:
    void currentNetworkUpdated();
    // Emitted once at the end of every scan, just before CLanScanFinished reaches the
    // delegate: the one point where scans end.
    void scanEnded();

private:
    CLanScanWrapper();
    void applyCurrentNetwork(const std::optional<CCurrentNetworkAnswer> &answer);

    void scanNetworkNodeMACAddress();
    void localIPAddress();
    static bool isIpAddressValid(const QString &address);
    void reportLocalDevice();
    void pingAddress();
    void pingResult(const QString &address);
    // The sweep step's one neighbour-table read for the replies since the last step.
    void ipToMac();
    void foundNodeIP(const DeviceNodePtr &node);
    // Ends the scan once every probe has its result and every device its report.
    void endWhenDone();
    void updateProgress(float progress);
    void getNode(CNetDeviceNode *node);
    void scanEndedWithCode(int code);
    // The end of a scan: scanEnded, then the delegate's end report, now or on the next
    // turn of the event loop.
    void reportFinished(CLanScanDelegate *delegate, std::weak_ptr<const int> lifetime, bool queued);
    // The delegate while it exists, else null.
    CLanScanDelegate *liveDelegate() const;

    NetworkNodePtr m_currentNetworkNode;
    CLanScanDelegate *scanDelegate = nullptr;
    std::weak_ptr<const int> m_delegateLifetime;
    QTimer timer;
    bool m_scanning = false;
    std::optional<int> m_probeIntervalMs;
    float m_progress = 0;
    QStringList m_answered;   // replies waiting for the next neighbour-table read
    CDeviceIdentification m_identification;
};
