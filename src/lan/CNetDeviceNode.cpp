#include "CNetDeviceNode.h"

#include "ArchiveValues.h"
#include "CLanScanWrapper.h"
#include "DescriptionLines.h"

#include <QCborArray>
#include <QThread>

using namespace ArchiveValues;
using DescriptionLines::labelled;

QCborMap CNetDeviceNode::encodeWithCoder() const
{
    QCborMap archive;
    archive.insert(QLatin1String("kIPAddress"), text(ipAddress));
    archive.insert(QLatin1String("kMultiIPAddress"), multiIPAddressArr
                       ? QCborValue(QCborArray::fromStringList(*multiIPAddressArr)) : QCborValue(nullptr));
    archive.insert(QLatin1String("kMACAddress"), text(macAddress));
    archive.insert(QLatin1String("kVendor"), text(vendor));
    names.encodeInto(archive);
    archive.insert(QLatin1String("kIsFileServer"), isFileServer);
    archive.insert(QLatin1String("kIsActive"), active);
    archive.insert(QLatin1String("kIsLocalDevice"), isLocalDevice);
    archive.insert(QLatin1String("kIPv6Addresses"), QCborArray::fromStringList(ipv6Addresses));
    archive.insert(QLatin1String("kFRTime"), date(firstReloadTime));
    archive.insert(QLatin1String("kLRTime"), date(lastReloadTime));
    archive.insert(QLatin1String("kDisplayName"), text(displayName));
    archive.insert(QLatin1String("kDisplayNote"), text(displayNote));
    return archive;
}

std::shared_ptr<CNetDeviceNode> CNetDeviceNode::initWithCoder(const QCborMap &archive)
{
    auto node = std::make_shared<CNetDeviceNode>();
    node->ipAddress = readText(archive, "kIPAddress");
    node->multiIPAddressArr = readTextList(archive, "kMultiIPAddress");
    node->ipv6Addresses = readTextList(archive, "kIPv6Addresses").value_or(QStringList());
    node->macAddress = readText(archive, "kMACAddress");
    node->vendor = readText(archive, "kVendor");
    node->names = CDeviceNames::decodeFrom(archive);
    node->isFileServer = readBool(archive, "kIsFileServer");
    node->active = readBool(archive, "kIsActive");
    node->isLocalDevice = readBool(archive, "kIsLocalDevice");
    node->firstReloadTime = readDate(archive, "kFRTime");
    node->lastReloadTime = readDate(archive, "kLRTime");
    node->displayName = readText(archive, "kDisplayName");
    node->displayNote = readText(archive, "kDisplayNote");
    return node;
}

QString CNetDeviceNode::description() const
{
    QString text = DescriptionLines::userLines(displayName, displayNote);
    text += labelled("LanScan_Detail_View_Option_IPAddress_Key", ipAddress);
    for (const QString &address : multiIPAddressArr.value_or(QStringList()))
        text += QStringLiteral("\t\t%1\n").arg(address);
    for (const QString &address : ipv6Addresses)
        text += labelled("LanScan_Detail_View_Option_IPv6Address_Key", address);
    text += labelled("LanScan_Detail_View_Option_MACAddress_Key", shownMACAddress());
    text += labelled("LanScan_Detail_View_Option_Vendor_Key", vendor);
    for (const CDeviceNames::Shown &name : shownNames())
        text += labelled(name.labelKey, name.value);
    if (isFileServer)
        text += labelled("LanScan_Detail_View_Option_FileServer_Key", LocalizedStrings::text(QStringLiteral("Alert_Button_Yes_Key")));
    text += LocalizedStrings::text(active ? QStringLiteral("LanScan_Detail_View_Option_Node_UP_Key")
                                          : QStringLiteral("LanScan_Detail_View_Option_Node_Down_Key")) + u'\n';
    text += labelled("LanScan_Detail_View_Option_First_Seen_Key", firstReloadTime);
    text += labelled("LanScan_Detail_View_Option_Last_Update_Key", lastReloadTime);
    return text;
}

bool CNetDeviceNode::sendWakeOnLanPacket() const
{
    QThread::sleep(1);
    const bool sent = CLanScanWrapper::wakeOnLanIP(ipAddress, macAddress) >= 0;
    QThread::sleep(1);
    return sent;
}
