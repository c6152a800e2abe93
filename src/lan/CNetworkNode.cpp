#include "CNetworkNode.h"

#include "ArchiveValues.h"
#include "Common/AppPaths.h"
#include "Common/AtomicFile.h"
#include "Common/BoundedFile.h"
#include "DescriptionLines.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace ArchiveValues;
using DescriptionLines::labelled;

CNetworkNode::CNetworkNode() : netType(NetworkTypeWireless), networkInterface(kDefaultInterface) {}

const char *CNetworkNode::hardwareAddressLabelKey() const
{
    return netType == NetworkTypeWired ? "LanScan_Detail_View_Option_Gateway_MAC_Key"
                                       : "LanScan_Detail_View_Option_BSSID_Key";
}

QString CNetworkNode::kindLabelKey() const
{
    switch (netType) {
    case NetworkTypeWireless:
        return QStringLiteral("LanScanView_Network_Type_Wireless_Key");
    case NetworkTypeWired:
        return QStringLiteral("LanScanView_Network_Type_Wired_Key");
    default:
        return QString();
    }
}

QByteArray CNetworkNode::encodeWithCoder() const
{
    QCborMap archive;
    archive.insert(QLatin1String("kSSID"), text(ssid));
    archive.insert(QLatin1String("kBSSID"), text(bSSID));
    archive.insert(QLatin1String("kSSIDDATA"), ssidData.isNull() ? QCborValue(nullptr) : QCborValue(ssidData));
    archive.insert(QLatin1String("kNetworkType"), qint64(netType));
    archive.insert(QLatin1String("kDisplayName"), text(displayName));
    archive.insert(QLatin1String("kDisplayNote"), text(displayNote));
    archive.insert(QLatin1String("kNetIf"), text(networkInterface));
    archive.insert(QLatin1String("kMAC"), text(networkMACAddress));
    archive.insert(QLatin1String("kIP"), text(networkCurrentLocalIP));
    archive.insert(QLatin1String("kRouterIP"), text(networkRouterIP));
    archive.insert(QLatin1String("kExtenseIP"), text(publicIP));
    archive.insert(QLatin1String("kDiscoveredTime"), date(discoveredTime));
    archive.insert(QLatin1String("kchangedTime"), date(changedTime));
    archive.insert(QLatin1String("kRTime"), date(reloadTime));
    archive.insert(QLatin1String("kReloadNodeCount"), qint64(reloadNodeCount));
    QCborArray devices;
    for (const DeviceNodePtr &node : nodeArr)
        devices.append(node->encodeWithCoder());
    archive.insert(QLatin1String("kNodeArr"), devices);
    // The self-describing CBOR tag marks the file as an archive of ours.
    return QCborValue(QCborKnownTags::Signature, archive).toCbor();
}

namespace {

// The root map of an archive: one CBOR value filling the whole data, a map, optionally
// under the self-describing tag.
std::optional<QCborMap> archiveRoot(const QByteArray &archive)
{
    QCborStreamReader reader(archive);
    QCborValue root = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError || reader.currentOffset() != archive.size())
        return std::nullopt;
    if (root.isTag() && root.tag() == QCborTag(QCborKnownTags::Signature))
        root = root.taggedValue();
    if (!root.isMap())
        return std::nullopt;
    return root.toMap();
}

} // namespace

std::shared_ptr<CNetworkNode> CNetworkNode::initWithCoder(const QByteArray &archive)
{
    const std::optional<QCborMap> root = archiveRoot(archive);
    if (!root)
        return nullptr;
    const QCborMap &map = *root;
    auto network = std::make_shared<CNetworkNode>();
    // Absent keys give empty fields, not the defaults of a new record.
    network->networkInterface.clear();
    network->ssid = readText(map, "kSSID");
    network->bSSID = readText(map, "kBSSID");
    const QCborValue data = map.value(QLatin1String("kSSIDDATA"));
    network->ssidData = data.isByteArray() ? data.toByteArray() : QByteArray();
    network->netType = readUnsigned(map, "kNetworkType");
    network->displayName = readText(map, "kDisplayName");
    network->displayNote = readText(map, "kDisplayNote");
    network->networkInterface = readText(map, "kNetIf");
    network->networkMACAddress = readText(map, "kMAC");
    network->networkCurrentLocalIP = readText(map, "kIP");
    network->networkRouterIP = readText(map, "kRouterIP");
    network->publicIP = readText(map, "kExtenseIP");
    network->discoveredTime = readDate(map, "kDiscoveredTime");
    network->changedTime = readDate(map, "kchangedTime");
    network->reloadTime = readDate(map, "kRTime");
    network->reloadNodeCount = readUnsigned(map, "kReloadNodeCount");
    // Entries that are not device maps are skipped.
    for (const QCborValue &device : map.value(QLatin1String("kNodeArr")).toArray()) {
        if (device.isMap())
            network->nodeArr.append(CNetDeviceNode::initWithCoder(device.toMap()));
    }
    return network;
}

QString CNetworkNode::archiveFolder()
{
    return AppPaths::documentsLocation() + QStringLiteral("/.networkNode");
}

QString CNetworkNode::archiveFileName(const QString &bssid)
{
    static const QRegularExpression hardwareAddress(
        QStringLiteral("\\A[0-9A-Fa-f]{1,2}(:[0-9A-Fa-f]{1,2}){5}\\z"));
    if (!hardwareAddress.match(bssid).hasMatch())
        return QString();
    return QString(bssid).replace(u':', u'-');
}

QString CNetworkNode::archivePath(const QString &bssid)
{
    const QString name = archiveFileName(bssid);
    return name.isEmpty() ? QString() : archiveFolder() + u'/' + name;
}

std::shared_ptr<CNetworkNode> CNetworkNode::readArchiveFile(const QString &path, QString *reason)
{
    const BoundedFile::Contents contents = BoundedFile::read(path, kMaxArchiveSize, BoundedFile::RefuseLinks);
    std::shared_ptr<CNetworkNode> network = contents.bytes ? initWithCoder(*contents.bytes) : nullptr;
    if (!network && reason)
        *reason = contents.bytes ? QStringLiteral("damaged, or not a network archive") : contents.reason;
    return network;
}

std::shared_ptr<CNetworkNode> CNetworkNode::loadSavedFile(const QString &bssid)
{
    const QString path = archivePath(bssid);
    return path.isEmpty() ? nullptr : readArchiveFile(path);
}

CNetworkNode::SavedArchives CNetworkNode::savedNetworks(const QString &exceptFileName)
{
    SavedArchives saved;
    const QDir folder(archiveFolder());
    const QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString &name : folder.entryList(everyEntry, QDir::Name)) {
        if (name == exceptFileName)
            continue;
        const QString path = folder.filePath(name);
        QString reason;
        if (auto network = readArchiveFile(path, &reason))
            saved.networks.append(network);
        else
            saved.unreadable.append({path, reason});
    }
    return saved;
}

bool CNetworkNode::coverSaveToFile() const
{
    const QString path = archivePath(bSSID);
    if (path.isEmpty() || !QDir().mkpath(archiveFolder()))
        return false;
    // A link put in the archive's place is removed, so the write stays in the folder.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    return AtomicFile::replace(path, encodeWithCoder()).isEmpty();
}

void CNetworkNode::deleteSavedFile() const
{
    const QString path = archivePath(bSSID);
    if (!path.isEmpty())
        QFile::remove(path);
}

void CNetworkNode::cleanup()
{
    ssid = bSSID = displayName = displayNote = QString();
    networkMACAddress = networkCurrentLocalIP = networkRouterIP = publicIP = QString();
    ssidData = QByteArray();
    discoveredTime = reloadTime = changedTime = QDateTime();
    reloadNodeCount = 0;
    nodeArr.clear();
}

DeviceNodePtr CNetworkNode::replaceOrAddNode(const DeviceNodePtr &node)
{
    if (!node || node->ipAddress.isEmpty())
        return nullptr;
    if (DeviceNodePtr stored = nodeByIPAddress(node->ipAddress)) {
        updateNode(*stored, *node);
        stored->reactive();
        return stored;
    }
    auto place = nodeArr.begin();
    while (place != nodeArr.end() && sortbyIPFunctionBetween(**place, *node) != 1)
        ++place;
    nodeArr.insert(place, node);
    if (!node->firstReloadTime.isValid())
        node->firstReloadTime = node->lastReloadTime;
    node->reactive();
    return node;
}

void CNetworkNode::updateNode(CNetDeviceNode &stored, const CNetDeviceNode &newNode)
{
    if (stored.active) {
        // Reported twice in one scan: the record gains the address, nothing else.
        if (!stored.multiIPAddressArr)
            stored.multiIPAddressArr = QStringList();
        if (!stored.multiIPAddressArr->contains(newNode.ipAddress))
            stored.multiIPAddressArr->append(newNode.ipAddress);
    } else {
        stored.ipAddress = newNode.ipAddress;
        if (!newNode.vendor.isNull())
            stored.vendor = newNode.vendor;
        const CDeviceNames earlier = stored.names;
        stored.names = newNode.names;
        stored.names.keepEarlier(earlier);
        stored.isFileServer = newNode.isFileServer;
        stored.isLocalDevice = newNode.isLocalDevice;
        // A sighting without IPv6 neighbours keeps those seen before.
        if (!newNode.ipv6Addresses.isEmpty())
            stored.ipv6Addresses = newNode.ipv6Addresses;
    }
    stored.ip3rdOctet = 0;
    if (!stored.firstReloadTime.isValid())
        stored.firstReloadTime = newNode.lastReloadTime;
    stored.lastReloadTime = newNode.lastReloadTime;
}

DeviceNodePtr CNetworkNode::nodeByIPAddress(const QString &address) const
{
    for (const DeviceNodePtr &node : nodeArr) {
        if (node->ipAddress == address)
            return node;
    }
    return nullptr;
}

void CNetworkNode::removeNode(const CNetDeviceNode &node)
{
    const DeviceNodePtr stored = nodeByIPAddress(node.ipAddress);
    if (!stored)
        return;
    if (stored->active && reloadNodeCount > 0)
        --reloadNodeCount;
    nodeArr.removeOne(stored);
}

namespace {

// The leading decimal number after the last "." of the address, cached in the record;
// 0 when there is none.
qint64 sortKey(CNetDeviceNode &node)
{
    if (node.ip3rdOctet != 0)
        return node.ip3rdOctet;
    const qsizetype dot = node.ipAddress.lastIndexOf(u'.');
    if (dot < 0)
        return 0;
    qint64 key = 0;
    for (qsizetype i = dot + 1; i < node.ipAddress.size() && node.ipAddress[i] >= u'0' && node.ipAddress[i] <= u'9'; ++i) {
        key = key * 10 + (node.ipAddress[i].unicode() - u'0');
        if (key > 1'000'000'000)   // far above any octet; keeps the number in range
            break;
    }
    node.ip3rdOctet = key;
    return key;
}

} // namespace

int CNetworkNode::sortbyIPFunctionBetween(CNetDeviceNode &a, CNetDeviceNode &b)
{
    const qint64 ka = sortKey(a);
    const qint64 kb = sortKey(b);
    if (ka < kb || ka == 0)
        return -1;
    return ka == kb ? 0 : 1;
}

void CNetworkNode::deActiveAllNodes()
{
    for (const DeviceNodePtr &node : nodeArr)
        node->deactive();
}

QString CNetworkNode::networkBlockText() const
{
    const qsizetype dot = networkCurrentLocalIP.lastIndexOf(u'.');
    return dot < 0 ? QString() : networkCurrentLocalIP.left(dot) + QStringLiteral(".0/24");
}

QString CNetworkNode::description() const
{
    QString text = DescriptionLines::userLines(displayName, displayNote);
    const QString block = networkBlockText();
    if (!block.isEmpty())
        text += labelled("LanScan_Detail_View_Option_Network_Key", block);
    text += labelled("LanScan_Detail_View_Option_Name_Key", ssid);
    text += labelled(hardwareAddressLabelKey(), bSSID);
    text += labelled("LanScan_Detail_View_Option_Discovered_Key", discoveredTime);
    if (changedTime.isValid())
        text += labelled("LanScan_Detail_View_Option_Changed_Key", changedTime) + u'\n';
    for (const DeviceNodePtr &node : nodeArr)
        text += u'\n' + node->description();
    return text;
}
