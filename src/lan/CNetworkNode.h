#pragma once

#include "CNetDeviceNode.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

// One scanned network with its devices in address order, saved as one archive file per
// network under <documents>/.networkNode, named after the BSSID with "-" for ":".
class CNetworkNode
{
public:
    // Network types: the record of a Wi-Fi network, or of a wired LAN known by its
    // gateway's hardware address (which then stands in the BSSID).
    enum NetworkType : quint64 { NetworkTypeWireless = 1, NetworkTypeWired = 2 };
    static inline const QString kDefaultInterface = QStringLiteral("en0");

    // A new record: no devices, a wireless type, the default interface.
    CNetworkNode();

    bool selected = false;   // not archived
    QString ssid;
    QString bSSID;
    QByteArray ssidData;
    quint64 netType = 0;
    QString displayName;
    QString displayNote;
    QString networkInterface;
    QString networkMACAddress;
    QString networkCurrentLocalIP;
    QString networkRouterIP;
    QString publicIP;
    QDateTime discoveredTime;
    QDateTime changedTime;
    QDateTime reloadTime;
    quint64 reloadNodeCount = 0;
    QList<DeviceNodePtr> nodeArr;

    bool isSelected() const { return selected; }
    quint64 totalNodeCount() const { return quint64(nodeArr.size()); }
    // The strings-table key of the network's kind, empty for an unknown type.
    QString kindLabelKey() const;
    // The strings-table key of what bSSID holds: the BSSID of a Wi-Fi network, the
    // gateway's hardware address of a wired one.
    const char *hardwareAddressLabelKey() const;

    // The archive: a CBOR map with the record's keys. A file that is not such a map
    // (empty, cut short, another kind of value) reads as null.
    QByteArray encodeWithCoder() const;
    static std::shared_ptr<CNetworkNode> initWithCoder(const QByteArray &archive);

    // The archive file of a BSSID; empty when the text is not a hardware address
    // (one or two hexadecimal digits in six groups joined by ":"), so that no outside
    // text can name a file elsewhere.
    static QString archiveFolder();
    static QString archiveFileName(const QString &bssid);
    static QString archivePath(const QString &bssid);
    // Far above any real archive (a swept /24 block makes well under 1 MiB), so that a
    // stray large file is refused rather than read whole.
    static constexpr qint64 kMaxArchiveSize = 16 * 1024 * 1024;
    // The record in an archive file, or null; reason (when given) then says why. Only a
    // regular file of at most kMaxArchiveSize bytes is read: a link is not followed, so
    // nothing outside the folder (an endless device, another user's file) is read.
    static std::shared_ptr<CNetworkNode> readArchiveFile(const QString &path, QString *reason = nullptr);
    // The saved record of a BSSID, or null when it has none or it does not read.
    static std::shared_ptr<CNetworkNode> loadSavedFile(const QString &bssid);
    struct UnreadableArchive
    {
        QString path;
        QString reason;
    };
    struct SavedArchives
    {
        QList<std::shared_ptr<CNetworkNode>> networks;
        QList<UnreadableArchive> unreadable;
    };
    // Every entry of the folder but exceptFileName, in name order: the records that read
    // and the entries that did not.
    static SavedArchives savedNetworks(const QString &exceptFileName = QString());

    // Writes the whole record to its archive, replacing it whole or not at all (the old
    // archive stays when the disk is full); false when the record has no usable BSSID or
    // the write failed. A link in the archive's place is replaced, not followed.
    bool coverSaveToFile() const;
    void deleteSavedFile() const;

    // Empties the record but for its interface, type and selection.
    void cleanup();

    // Merges a device report: the stored record of that address updated, or the new
    // one inserted in address order; null when it has no address.
    DeviceNodePtr replaceOrAddNode(const DeviceNodePtr &node);
    void updateNode(CNetDeviceNode &stored, const CNetDeviceNode &newNode);
    DeviceNodePtr nodeByIPAddress(const QString &address) const;
    void removeNode(const CNetDeviceNode &node);
    // -1, 0 or 1: the order of two devices by the last octet of their addresses.
    static int sortbyIPFunctionBetween(CNetDeviceNode &a, CNetDeviceNode &b);
    void deActiveAllNodes();

    // The /24 block of the local address ("192.168.1.0/24"); empty without a dotted address.
    QString networkBlockText() const;
    // The export text of the network and all its devices.
    QString description() const;
};

using NetworkNodePtr = std::shared_ptr<CNetworkNode>;
