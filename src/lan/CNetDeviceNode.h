#pragma once

#include "CDeviceNames.h"

#include <QCborMap>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// One device seen on a scanned network, found again by its IPv4 address in later scans.
// Null texts and invalid dates stand for absent values.
class CNetDeviceNode
{
public:
    // The address a platform gives for a device whose real one it hides.
    static inline const QString kPlaceholderMACAddress = QStringLiteral("02:00:00:00:00:00");

    bool active = false;
    bool isFileServer = false;
    bool isLocalDevice = false;                    // the scanning machine itself
    bool highlight = false;                        // not archived
    QString ipAddress;
    std::optional<QStringList> multiIPAddressArr;  // further addresses of one device
    QStringList ipv6Addresses;                     // its IPv6 neighbours: the same hardware address
    QString macAddress;
    QString vendor;
    CDeviceNames names;
    QDateTime firstReloadTime;
    QDateTime lastReloadTime;
    QString displayName;
    QString displayNote;
    qint64 ip3rdOctet = 0;                         // cached sort key, 0 = not computed; not archived

    bool isActive() const { return active; }
    // The hardware address as shown and exported: the empty text for the placeholder.
    QString shownMACAddress() const { return macAddress == kPlaceholderMACAddress ? QString() : macAddress; }
    // The name a list shows: the user's own, else the best the device gave; null for none.
    QString shownName() const { return displayName.isEmpty() ? names.bestName() : displayName; }
    // The device's names, best first, each labelled with its source.
    QList<CDeviceNames::Shown> shownNames() const { return names.shownValues(isLocalDevice); }
    void deactive() { active = false; }
    void reactive() { active = true; }

    // The archive form; reading takes the keys present and skips values of the wrong kind.
    QCborMap encodeWithCoder() const;
    static std::shared_ptr<CNetDeviceNode> initWithCoder(const QCborMap &archive);

    // The export text of the device.
    QString description() const;

    // Wakes the device: 1 s pause, the wake-on-LAN packet to its address, 1 s pause.
    // Blocks for those two seconds; callers run it off the UI thread. False when the
    // packet could not be sent.
    bool sendWakeOnLanPacket() const;
};

using DeviceNodePtr = std::shared_ptr<CNetDeviceNode>;
