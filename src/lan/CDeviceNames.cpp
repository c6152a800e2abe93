#include "CDeviceNames.h"

#include "ArchiveValues.h"

#include <QCborArray>
#include <utility>

using namespace ArchiveValues;

namespace {

// The service types most devices announce, by what they tell a user about the device.
constexpr std::pair<const char *, const char *> kServiceNames[] = {
    {"_ipp._tcp", "printer"},      {"_ipps._tcp", "printer"},     {"_printer._tcp", "printer"},
    {"_pdl-datastream._tcp", "printer"}, {"_scanner._tcp", "scanner"}, {"_uscan._tcp", "scanner"},
    {"_airplay._tcp", "AirPlay"},  {"_raop._tcp", "AirPlay"},     {"_googlecast._tcp", "Cast"},
    {"_ssh._tcp", "SSH"},          {"_sftp-ssh._tcp", "SSH"},     {"_http._tcp", "web"},
    {"_https._tcp", "web"},        {"_smb._tcp", "file sharing"}, {"_afpovertcp._tcp", "file sharing"},
    {"_nfs._tcp", "file sharing"}, {"_workstation._tcp", "workstation"}, {"_rfb._tcp", "screen sharing"},
    {"_homekit._tcp", "HomeKit"},  {"_hap._tcp", "HomeKit"},      {"_spotify-connect._tcp", "Spotify Connect"},
};

} // namespace

QString CDeviceNames::bestName() const
{
    for (const QString *name : {&mdnsName, &netbiosName, &upnpFriendlyName, &dnsName}) {
        if (!name->isEmpty())
            return *name;
    }
    return dnsName;
}

QList<CDeviceNames::Shown> CDeviceNames::shownValues(bool localDevice) const
{
    const QList<Shown> all = {
        {"LanScan_Detail_View_Option_Mdns_Name_Key", mdnsName},
        {"LanScan_Detail_View_Option_Mdns_Services_Key", readableServices()},
        {"LanScan_Detail_View_Option_Netbios_Name_Key", netbiosName},
        {"LanScan_Detail_View_Option_Netbios_Workgroup_Key", netbiosWorkgroup},
        {"LanScan_Detail_View_Option_Upnp_Name_Key", upnpFriendlyName},
        {"LanScan_Detail_View_Option_Upnp_Maker_Key", upnpManufacturer},
        {"LanScan_Detail_View_Option_Upnp_Model_Key", upnpModel},
        {localDevice ? "LanScan_Detail_View_Option_Host_Name_Key" : "LanScan_Detail_View_Option_DNS_Name_Key", dnsName},
    };
    QList<Shown> shown;
    for (const Shown &entry : all) {
        if (!entry.value.isEmpty())
            shown.append(entry);
    }
    return shown;
}

QString CDeviceNames::readableService(const QString &serviceType)
{
    for (const auto &[type, name] : kServiceNames) {
        if (serviceType.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return QLatin1String(name);
    }
    return serviceType;
}

QString CDeviceNames::readableServices() const
{
    QStringList names;
    for (const QString &type : mdnsServices) {
        const QString name = readableService(type);
        if (!names.contains(name))
            names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

void CDeviceNames::keepEarlier(const CDeviceNames &earlier)
{
    if (mdnsName.isNull() && mdnsServices.isEmpty()) {
        mdnsName = earlier.mdnsName;
        mdnsServices = earlier.mdnsServices;
    }
    if (netbiosName.isNull() && netbiosWorkgroup.isNull()) {
        netbiosName = earlier.netbiosName;
        netbiosWorkgroup = earlier.netbiosWorkgroup;
    }
    if (upnpFriendlyName.isNull() && upnpManufacturer.isNull() && upnpModel.isNull()) {
        upnpFriendlyName = earlier.upnpFriendlyName;
        upnpManufacturer = earlier.upnpManufacturer;
        upnpModel = earlier.upnpModel;
    }
}

void CDeviceNames::encodeInto(QCborMap &archive) const
{
    archive.insert(QLatin1String("kNetbiosName"), text(dnsName));
    archive.insert(QLatin1String("kMdnsName"), text(mdnsName));
    archive.insert(QLatin1String("kMdnsServices"), QCborArray::fromStringList(mdnsServices));
    archive.insert(QLatin1String("kNbName"), text(netbiosName));
    archive.insert(QLatin1String("kNbWorkgroup"), text(netbiosWorkgroup));
    archive.insert(QLatin1String("kUpnpFriendlyName"), text(upnpFriendlyName));
    archive.insert(QLatin1String("kUpnpManufacturer"), text(upnpManufacturer));
    archive.insert(QLatin1String("kUpnpModel"), text(upnpModel));
}

CDeviceNames CDeviceNames::decodeFrom(const QCborMap &archive)
{
    CDeviceNames names;
    names.dnsName = readText(archive, "kNetbiosName");
    names.mdnsName = readText(archive, "kMdnsName");
    names.mdnsServices = readTextList(archive, "kMdnsServices").value_or(QStringList());
    names.netbiosName = readText(archive, "kNbName");
    names.netbiosWorkgroup = readText(archive, "kNbWorkgroup");
    names.upnpFriendlyName = readText(archive, "kUpnpFriendlyName");
    names.upnpManufacturer = readText(archive, "kUpnpManufacturer");
    names.upnpModel = readText(archive, "kUpnpModel");
    return names;
}
