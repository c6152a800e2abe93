#pragma once

#include <QCborMap>
#include <QList>
#include <QString>
#include <QStringList>

// What a device says it is called, by source: its reverse DNS name, what it answers to
// multicast DNS (its name and the service types it announces), its NetBIOS node status
// (its name and workgroup) and its UPnP device description. Null texts stand for values
// the source did not give.
struct CDeviceNames
{
    QString dnsName;              // up to the first "."; for the scanning machine its host name
    QString mdnsName;             // without the ".local" domain
    QStringList mdnsServices;     // service types as announced: "_ipp._tcp"
    QString netbiosName;
    QString netbiosWorkgroup;
    QString upnpFriendlyName;
    QString upnpManufacturer;
    QString upnpModel;

    // One value and the strings-table key of its label.
    struct Shown
    {
        const char *labelKey = nullptr;
        QString value;
    };

    // The name a list shows: the device's own names first (mDNS, NetBIOS, UPnP), then
    // the reverse DNS name; null when there is none.
    QString bestName() const;
    // The values there are, best name first, each labelled with its source; the DNS name
    // of the scanning machine is its host name.
    QList<Shown> shownValues(bool localDevice) const;
    // A service type as a user knows it ("_ipp._tcp" is a printer); unknown types as
    // they are. The readable services, each once, joined by ", ".
    static QString readableService(const QString &serviceType);
    QString readableServices() const;

    // Takes the values a later sighting lacks from an earlier one: a probe that went
    // unanswered this time does not erase what the device said before. The DNS name is
    // always the latest lookup's.
    void keepEarlier(const CDeviceNames &earlier);

    // The archive form, as keys of the device's map (the DNS name under its historical
    // key, kNetbiosName); absent keys read as null.
    void encodeInto(QCborMap &archive) const;
    static CDeviceNames decodeFrom(const QCborMap &archive);
};
