// Network and device records: the merge and order rules, removal, the export texts, the
// CBOR archive with damaged and hostile input, and the vendor table.
#include "Common/CustomDate.h"
#include "lan/CNetworkNode.h"
#include "lan/CVendorTable.h"
#include "support/FailingFolder.h"
#include "support/LanFixtures.h"
#include "support/TempHome.h"

#include <QCborArray>
#include <QCborMap>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString display(const QDateTime &date)
{
    return CustomDate::stringFromDate(date, CustomDate::kDisplayPattern);
}

TEST(LanOrder, SortKeyComparesLastOctetsOnly)
{
    struct Case
    {
        const char *a, *b;
        int order;
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.2", -1}, {"10.0.0.2", "10.0.0.1", 1},   {"10.0.5.2", "10.9.0.2", 0},
        {"10.0.0.0", "10.0.0.0", -1}, {"10.0.0.0", "10.0.0.5", -1},  {"10.0.0.5", "10.0.0.0", 1},
        {"nodot", "10.0.0.5", -1},    {"10.0.0.", "10.0.0.5", -1},   {"10.0.0.7x", "10.0.0.6", 1},
        {"10.0.0.12", "10.0.0.9", 1}, {"1.2.3.99999999999999999999", "10.0.0.9", 1},
    };
    for (const Case &c : cases) {
        CNetDeviceNode a, b;
        a.ipAddress = QLatin1String(c.a);
        b.ipAddress = QLatin1String(c.b);
        EXPECT_EQ(CNetworkNode::sortbyIPFunctionBetween(a, b), c.order) << c.a << " vs " << c.b;
    }
}

TEST(LanOrder, InsertionFollowsTheKeys)
{
    struct Case
    {
        QStringList reported, listed;
    };
    const Case cases[] = {
        {{"192.168.1.20", "192.168.1.3", "192.168.1.100"}, {"192.168.1.3", "192.168.1.20", "192.168.1.100"}},
        // Key 0 goes before the first device with a key above 0.
        {{"192.168.1.3", "192.168.1.20", "192.168.1.0"}, {"192.168.1.0", "192.168.1.3", "192.168.1.20"}},
        // Equal keys: the later one after the earlier one.
        {{"10.0.1.5", "10.0.0.9", "10.0.2.5"}, {"10.0.1.5", "10.0.2.5", "10.0.0.9"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(addressesOf(*networkWith(c.reported)), c.listed) << c.reported.join(' ').toStdString();
}

TEST(LanMerge, NewDeviceIsInsertedActiveWithItsFirstSighting)
{
    CNetworkNode network;
    EXPECT_EQ(network.replaceOrAddNode(deviceNode(QString())), nullptr);
    const DeviceNodePtr node = deviceNode("192.168.1.20");
    EXPECT_EQ(network.replaceOrAddNode(node), node);
    EXPECT_TRUE(node->isActive());
    EXPECT_EQ(node->firstReloadTime, node->lastReloadTime);
    EXPECT_EQ(network.totalNodeCount(), 1u);
    EXPECT_EQ(network.nodeByIPAddress("192.168.1.20"), node);
    EXPECT_EQ(network.nodeByIPAddress("192.168.1.2"), nullptr);
}

TEST(LanMerge, RescanUpdatesInPlaceAndKeepsWhatTheUserGave)
{
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QDateTime later = first.addDays(1);
    auto network = networkWith({"192.168.1.3", "192.168.1.20", "192.168.1.100"});
    const DeviceNodePtr stored = network->nodeByIPAddress("192.168.1.20");
    stored->names.dnsName = "old";
    stored->vendor = "Old Vendor";
    stored->displayName = "my name";
    stored->displayNote = "my note";
    network->deActiveAllNodes();

    struct Case
    {
        QString mac, name, vendor;
        QString wantName, wantVendor;
    };
    const Case cases[] = {
        // A new hardware address is ignored; name, vendor and times are taken.
        {"AA:BB:CC:DD:EE:FF", "new", "New Vendor", "new", "New Vendor"},
        // No name clears the old one; an empty vendor replaces the old one.
        {"AA:BB:CC:DD:EE:FF", QString(), "", QString(), ""},
        // Only a null vendor keeps the old one.
        {"AA:BB:CC:DD:EE:FF", "again", QString(), "again", ""},
    };
    for (const Case &c : cases) {
        network->deActiveAllNodes();
        EXPECT_EQ(network->replaceOrAddNode(deviceNode("192.168.1.20", c.mac, c.name, c.vendor, later)), stored);
        EXPECT_EQ(stored->macAddress, "00:11:22:33:44:55");
        EXPECT_EQ(stored->names.dnsName, c.wantName);
        EXPECT_EQ(stored->names.dnsName.isNull(), c.wantName.isNull());
        EXPECT_EQ(stored->vendor, c.wantVendor);
        EXPECT_EQ(stored->displayName, "my name");
        EXPECT_EQ(stored->displayNote, "my note");
        EXPECT_EQ(stored->firstReloadTime, first);
        EXPECT_EQ(stored->lastReloadTime, later);
        EXPECT_TRUE(stored->isActive());
        EXPECT_EQ(addressesOf(*network), QStringList({"192.168.1.3", "192.168.1.20", "192.168.1.100"}));
    }
}

TEST(LanMerge, SecondReportInOneScanOnlyAddsTheAddressOnce)
{
    auto network = networkWith({"192.168.1.20"});
    const DeviceNodePtr stored = network->nodeByIPAddress("192.168.1.20");
    const QDateTime later = stored->lastReloadTime.addSecs(5);
    for (int i = 0; i < 2; ++i)
        network->replaceOrAddNode(deviceNode("192.168.1.20", "AA:AA:AA:AA:AA:AA", "other", "Other", later));
    ASSERT_TRUE(stored->multiIPAddressArr.has_value());
    EXPECT_EQ(*stored->multiIPAddressArr, QStringList({"192.168.1.20"}));
    EXPECT_TRUE(stored->names.dnsName.isNull());
    EXPECT_EQ(stored->vendor, "");
    EXPECT_EQ(stored->lastReloadTime, later);
    EXPECT_NE(stored->firstReloadTime, later);
}

TEST(LanMerge, RemovalLowersTheCountOnlyForAnActiveDevice)
{
    auto network = networkWith({"10.0.0.1", "10.0.0.2"});
    network->reloadNodeCount = 2;
    network->nodeByIPAddress("10.0.0.2")->deactive();
    network->removeNode(*deviceNode("10.0.0.2"));
    EXPECT_EQ(network->reloadNodeCount, 2u);
    network->removeNode(*deviceNode("10.0.0.9"));
    EXPECT_EQ(network->reloadNodeCount, 2u);
    network->removeNode(*deviceNode("10.0.0.1"));
    EXPECT_EQ(network->reloadNodeCount, 1u);
    EXPECT_EQ(network->totalNodeCount(), 0u);
    network->reloadNodeCount = 0;
    network->replaceOrAddNode(deviceNode("10.0.0.3"));
    network->removeNode(*deviceNode("10.0.0.3"));
    EXPECT_EQ(network->reloadNodeCount, 0u);
}

TEST(LanRecord, NewAndCleanedRecords)
{
    CNetworkNode network;
    EXPECT_EQ(network.netType, 1u);
    EXPECT_EQ(network.networkInterface, "en0");
    EXPECT_EQ(network.kindLabelKey(), "LanScanView_Network_Type_Wireless_Key");
    network.ssid = network.bSSID = network.displayName = network.networkCurrentLocalIP = "x";
    network.netType = CNetworkNode::NetworkTypeWired;
    network.networkInterface = "eth1";
    network.selected = true;
    network.reloadNodeCount = 3;
    network.reloadTime = network.discoveredTime = QDateTime::currentDateTimeUtc();
    network.nodeArr.append(deviceNode("10.0.0.1"));
    network.cleanup();
    EXPECT_TRUE(network.ssid.isNull() && network.bSSID.isNull() && network.displayName.isNull());
    EXPECT_TRUE(network.networkCurrentLocalIP.isNull());
    EXPECT_FALSE(network.reloadTime.isValid() || network.discoveredTime.isValid());
    EXPECT_EQ(network.reloadNodeCount, 0u);
    EXPECT_EQ(network.totalNodeCount(), 0u);
    EXPECT_EQ(network.networkInterface, "eth1");
    EXPECT_EQ(network.kindLabelKey(), "LanScanView_Network_Type_Wired_Key");
    EXPECT_TRUE(network.isSelected());
}

TEST(LanDescription, DeviceText)
{
    const DeviceNodePtr node = deviceNode("192.168.1.20", "00:1A:2B:3C:4D:5E", "printer", "Maker");
    node->firstReloadTime = node->lastReloadTime.addDays(-1);
    node->multiIPAddressArr = QStringList({"192.168.1.21"});
    node->isFileServer = true;
    node->reactive();
    EXPECT_EQ(node->description(), "IP Address: 192.168.1.20\n\t\t192.168.1.21\nMAC Address: 00:1A:2B:3C:4D:5E\n"
                                   "Vendor: Maker\nDNS name: printer\nFile Server: Yes\nOnline\n"
                                   "First Seen: " + display(node->firstReloadTime) + "\nLast Updated: "
                                   + display(node->lastReloadTime) + "\n");
    // The placeholder address shows empty; no name, no file server, offline.
    const DeviceNodePtr hidden = deviceNode("192.168.1.3", "02:00:00:00:00:00", "", "Unknown");
    EXPECT_EQ(hidden->description(), "IP Address: 192.168.1.3\nMAC Address: \nVendor: Unknown\nOffline\n"
                                     "First Seen: \nLast Updated: " + display(hidden->lastReloadTime) + "\n");
}

TEST(LanDescription, NetworkText)
{
    auto network = networkWith({"192.168.1.3"});
    network->ssid = "Home";
    network->bSSID = "a0:b1:c2:d3:e4:f5";
    network->discoveredTime = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    const QString device = network->nodeArr.first()->description();
    const QString head = "Name: Home\nBSSID: a0:b1:c2:d3:e4:f5\nDiscovered: " + display(network->discoveredTime) + "\n";
    EXPECT_EQ(network->description(), head + "\n" + device);

    network->networkCurrentLocalIP = "192.168.1.23";
    network->changedTime = network->discoveredTime.addDays(2);
    EXPECT_EQ(network->description(), "Network: 192.168.1.0/24\n" + head + "Changed: " + display(network->changedTime)
                                          + "\n\n\n" + device);
}

// ---- archive ----

class LanArchive : public TempHomeTest
{
protected:
    static NetworkNodePtr fullRecord()
    {
        auto network = networkWith({"192.168.1.20", "192.168.1.3"});
        network->ssid = "Home";
        network->bSSID = "a0:b1:c2:d3:e4:f5";
        network->ssidData = QByteArray("\x00\x01Home", 6);
        network->netType = CNetworkNode::NetworkTypeWired;
        network->displayName = "name";
        network->displayNote = "note";
        network->networkInterface = "eth0";
        network->networkMACAddress = "02:00:5E:00:00:01";
        network->networkCurrentLocalIP = "192.168.1.23";
        network->networkRouterIP = "192.168.1.1";
        network->publicIP = "203.0.113.9";
        network->discoveredTime = QDateTime::fromMSecsSinceEpoch(1'600'000'000'123, Qt::UTC);
        network->changedTime = network->discoveredTime.addDays(1);
        network->reloadTime = network->discoveredTime.addDays(2);
        network->reloadNodeCount = 2;
        network->selected = true;
        const DeviceNodePtr device = network->nodeArr.first();
        device->multiIPAddressArr = QStringList({"192.168.1.4"});
        device->names.dnsName = "host";
        device->vendor = "Maker";
        device->isFileServer = true;
        device->isLocalDevice = true;
        device->ipv6Addresses = QStringList({"fe80::1", "2001:db8::1"});
        device->highlight = true;
        device->displayName = "device name";
        device->displayNote = "device note";
        device->deactive();
        return network;
    }

    // The archive as readable text, so that a difference shows where it is.
    static std::string diagnostic(const QByteArray &archive)
    {
        return QCborValue::fromCbor(archive).toDiagnosticNotation(QCborValue::LineWrapped).toStdString();
    }

    static QByteArray encoded(const QCborMap &map) { return QCborValue(map).toCbor(); }

    static QStringList archiveFiles()
    {
        return QDir(CNetworkNode::archiveFolder()).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(LanArchive, RoundTripKeepsEveryArchivedField)
{
    const NetworkNodePtr original = fullRecord();
    ASSERT_TRUE(original->coverSaveToFile());
    EXPECT_EQ(archiveFiles(), QStringList({"a0-b1-c2-d3-e4-f5"}));
    const NetworkNodePtr read = CNetworkNode::loadSavedFile(original->bSSID);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->isSelected());
    EXPECT_EQ(diagnostic(read->encodeWithCoder()), diagnostic(original->encodeWithCoder()));
    EXPECT_EQ(read->discoveredTime, original->discoveredTime);
    ASSERT_EQ(read->totalNodeCount(), 2u);
    const DeviceNodePtr device = read->nodeArr.first();
    EXPECT_EQ(device->ipAddress, "192.168.1.3");
    EXPECT_EQ(*device->multiIPAddressArr, QStringList({"192.168.1.4"}));
    EXPECT_TRUE(device->isLocalDevice);
    EXPECT_EQ(device->ipv6Addresses, QStringList({"fe80::1", "2001:db8::1"}));
    EXPECT_FALSE(device->highlight);
    EXPECT_EQ(device->ip3rdOctet, 0);
    EXPECT_FALSE(read->nodeArr.last()->multiIPAddressArr.has_value());

    original->deleteSavedFile();
    EXPECT_TRUE(archiveFiles().isEmpty());
    original->deleteSavedFile();   // a missing file: nothing happens
}

TEST_F(LanArchive, MissingKeysReadAsEmptyFields)
{
    const NetworkNodePtr network = CNetworkNode::initWithCoder(encoded(QCborMap()));
    ASSERT_TRUE(network);
    EXPECT_TRUE(network->networkInterface.isNull());
    EXPECT_EQ(network->netType, 0u);
    EXPECT_EQ(network->totalNodeCount(), 0u);
    EXPECT_FALSE(network->discoveredTime.isValid());
    const NetworkNodePtr withDevice = CNetworkNode::initWithCoder(encoded({{"kNodeArr", QCborArray{QCborMap()}}}));
    ASSERT_EQ(withDevice->totalNodeCount(), 1u);
    EXPECT_TRUE(withDevice->nodeArr.first()->ipAddress.isNull());
    EXPECT_FALSE(withDevice->nodeArr.first()->isActive());
}

TEST_F(LanArchive, DamagedArchivesReadAsAbsentOrSkipEntries)
{
    const QByteArray good = fullRecord()->encodeWithCoder();
    EXPECT_FALSE(CNetworkNode::initWithCoder(QByteArray()));
    for (const qsizetype cut : {qsizetype(1), good.size() / 2, good.size() - 1})
        EXPECT_FALSE(CNetworkNode::initWithCoder(good.left(cut))) << cut;
    EXPECT_FALSE(CNetworkNode::initWithCoder(good + '\0'));
    EXPECT_FALSE(CNetworkNode::initWithCoder(QCborValue(42).toCbor()));
    EXPECT_FALSE(CNetworkNode::initWithCoder(QCborValue(QCborArray{1, 2}).toCbor()));
    QRandomGenerator random(16);
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes(1 + random.bounded(400), '\0');
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        CNetworkNode::initWithCoder(bytes);   // must not crash; any result is fine
    }

    // Values of the wrong kind read as absent; device entries that are not maps are skipped.
    const QCborMap wrongKinds {
        {"kSSID", 7}, {"kBSSID", QCborArray{}}, {"kNetworkType", "wired"}, {"kRTime", "yesterday"},
        {"kReloadNodeCount", -5}, {"kSSIDDATA", "text"},
        {"kNodeArr", QCborArray{1, "x", QCborMap{{"kIPAddress", "10.0.0.1"}, {"kIsActive", "yes"},
                                                  {"kMultiIPAddress", QCborArray{"10.0.0.2", 3}}, {"kLRTime", 12}},
                                QCborArray{}}},
    };
    const NetworkNodePtr read = CNetworkNode::initWithCoder(encoded(wrongKinds));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->ssid.isNull() && read->bSSID.isNull() && read->ssidData.isNull());
    EXPECT_EQ(read->netType, 0u);
    EXPECT_EQ(read->reloadNodeCount, 0u);
    EXPECT_FALSE(read->reloadTime.isValid());
    ASSERT_EQ(read->totalNodeCount(), 1u);
    const DeviceNodePtr device = read->nodeArr.first();
    EXPECT_EQ(device->ipAddress, "10.0.0.1");
    EXPECT_FALSE(device->isActive());
    EXPECT_EQ(*device->multiIPAddressArr, QStringList({"10.0.0.2"}));
    EXPECT_FALSE(device->lastReloadTime.isValid());
    EXPECT_FALSE(CNetworkNode::initWithCoder(encoded({{"kNodeArr", QCborMap{}}}))->totalNodeCount());
}

TEST_F(LanArchive, HundredThousandDevicesRead)
{
    QCborArray devices;
    for (int i = 0; i < 100'000; ++i)
        devices.append(QCborMap{{"kIPAddress", QStringLiteral("10.%1.%2.%3").arg(i >> 16).arg((i >> 8) & 255).arg(i & 255)}});
    const NetworkNodePtr read = CNetworkNode::initWithCoder(encoded({{"kNodeArr", devices}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->totalNodeCount(), 100'000u);
}

TEST_F(LanArchive, OnlyHardwareAddressesNameFiles)
{
    struct Case
    {
        QString bssid, file;
    };
    const Case cases[] = {
        {"a0:b1:c2:d3:e4:f5", "a0-b1-c2-d3-e4-f5"}, {"0:1b:2c:3d:4e:5f", "0-1b-2c-3d-4e-5f"},
        {"A0:B1:C2:D3:E4:F5", "A0-B1-C2-D3-E4-F5"}, {"../x", ""}, {"", ""}, {QString(300, 'a'), ""},
        {"a0:b1:c2:d3:e4:f5/../../x", ""}, {"a0:b1:c2:d3:e4", ""}, {"a0:b1:c2:d3:e4:f5:06", ""},
        {"a0-b1-c2-d3-e4-f5", ""}, {"a0:b1:c2:d3:e4:f5\n", ""}, {"g0:b1:c2:d3:e4:f5", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CNetworkNode::archiveFileName(c.bssid), c.file) << c.bssid.toStdString();
        CNetworkNode network;
        network.bSSID = c.bssid;
        EXPECT_EQ(network.coverSaveToFile(), !c.file.isEmpty()) << c.bssid.toStdString();
    }
    QStringList expected;
    for (const Case &c : cases) {
        if (!c.file.isEmpty())
            expected.append(c.file);
    }
    expected.sort();
    QStringList written = archiveFiles();
    written.sort();
    EXPECT_EQ(written, expected);
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({"Documents"}));
}

TEST_F(LanArchive, SavedNetworksLeaveOutFilesThatDoNotReadAndSayWhich)
{
    ASSERT_TRUE(fullRecord()->coverSaveToFile());
    const QString folder = CNetworkNode::archiveFolder();
    QFile junk(folder + "/00-00-00-00-00-01");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive");
    junk.close();
    // A real archive cut short, as a crash in the middle of a copy leaves it.
    const QByteArray good = readFile(CNetworkNode::archivePath("a0:b1:c2:d3:e4:f5"));
    QFile cut(folder + "/00-00-00-00-00-02");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(good.left(good.size() / 2));
    cut.close();
    // Files that must not be read whole: an endless device behind a link, a 2 GiB file
    // (sparse), and a link to a good archive outside the folder.
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "/00-00-00-00-00-03"));
    QFile large(folder + "/00-00-00-00-00-04");
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(2) << 30));
    large.close();
    const QString outside = home() + "/elsewhere";
    ASSERT_TRUE(QFile::copy(CNetworkNode::archivePath("a0:b1:c2:d3:e4:f5"), outside));
    ASSERT_TRUE(QFile::link(outside, folder + "/00-00-00-00-00-05"));
    ASSERT_TRUE(QDir(folder).mkdir("00-00-00-00-00-06"));

    const CNetworkNode::SavedArchives saved = CNetworkNode::savedNetworks();
    ASSERT_EQ(saved.networks.size(), 1);
    EXPECT_EQ(saved.networks.first()->bSSID, "a0:b1:c2:d3:e4:f5");
    QStringList unreadable;
    for (const CNetworkNode::UnreadableArchive &file : saved.unreadable)
        unreadable << QFileInfo(file.path).fileName() + ": " + file.reason;
    EXPECT_EQ(unreadable, QStringList({"00-00-00-00-00-01: damaged, or not a network archive",
                                       "00-00-00-00-00-02: damaged, or not a network archive",
                                       "00-00-00-00-00-03: a link, not a file",
                                       "00-00-00-00-00-04: larger than 16777216 bytes",
                                       "00-00-00-00-00-05: a link, not a file",
                                       "00-00-00-00-00-06: not a regular file"}));
    EXPECT_EQ(CNetworkNode::savedNetworks("a0-b1-c2-d3-e4-f5").networks.size(), 0);

    EXPECT_TRUE(CNetworkNode::loadSavedFile("a0:b1:c2:d3:e4:f5"));
    for (const char *bssid : {"00:00:00:00:00:01", "00:00:00:00:00:03", "00:00:00:00:00:04", "00:00:00:00:00:05", "../x"})
        EXPECT_FALSE(CNetworkNode::loadSavedFile(bssid)) << bssid;
}

TEST_F(LanArchive, SavingOverALinkReplacesTheLinkNotItsTarget)
{
    const QString outside = home() + "/elsewhere";
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("someone else's file");
    target.close();
    ASSERT_TRUE(QDir().mkpath(CNetworkNode::archiveFolder()));
    const NetworkNodePtr network = fullRecord();
    ASSERT_TRUE(QFile::link(outside, CNetworkNode::archivePath(network->bSSID)));

    ASSERT_TRUE(network->coverSaveToFile());
    EXPECT_EQ(readFile(outside), "someone else's file");
    EXPECT_FALSE(QFileInfo(CNetworkNode::archivePath(network->bSSID)).isSymLink());
    EXPECT_TRUE(CNetworkNode::loadSavedFile(network->bSSID));
}

class LanArchiveSaveFailure : public LanArchive, public ::testing::WithParamInterface<FailingFolder::Kind>
{
};

TEST_P(LanArchiveSaveFailure, KeepsTheOldArchive)
{
    FailingFolder folder(GetParam(), CNetworkNode::archiveFolder());
    if (!folder.skipReason().isEmpty())
        GTEST_SKIP() << folder.skipReason().toStdString();
    const NetworkNodePtr network = fullRecord();
    ASSERT_TRUE(network->coverSaveToFile());
    ASSERT_TRUE(folder.fail());
    network->displayName = "renamed";
    EXPECT_FALSE(network->coverSaveToFile());
    const NetworkNodePtr kept = CNetworkNode::loadSavedFile(network->bSSID);
    ASSERT_TRUE(kept) << "the archive in place must still read";
    EXPECT_EQ(kept->displayName, "name");
    QStringList left = QDir(CNetworkNode::archiveFolder()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(".filler");
    EXPECT_EQ(left, QStringList({"a0-b1-c2-d3-e4-f5"})) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LanArchiveSaveFailure, ::testing::Values(FailingFolder::FullDisk, FailingFolder::ReadOnly),
                         [](const auto &info) {
                             return std::string(info.param == FailingFolder::FullDisk ? "FullDisk" : "ReadOnly");
                         });

// ---- vendor table ----

TEST(LanVendor, BuiltTableAnswersExactKeys)
{
    const CVendorTable table = CVendorTable::load();
    EXPECT_GT(table.size(), 30'000);
    struct Case
    {
        QString address, vendor;
    };
    const Case cases[] = {
        {"00:1A:2B:3C:4D:5E", "Ayecom Technology Co., Ltd."},   // a quoted name in the list
        {"00:1A:2B", "Ayecom Technology Co., Ltd."},
        {"00:1a:2b:3c:4d:5e", ""},
        {"00:1A:2", ""},
        {QString(), ""},
        {"02:00:00:00:00:00", ""},
        {"00-1A-2B-3C-4D-5E", ""},
    };
    for (const Case &c : cases) {
        const QString vendor = table.vendor(c.address);
        EXPECT_EQ(vendor, c.vendor) << c.address.toStdString();
        EXPECT_FALSE(vendor.isNull());
    }
}

TEST(LanVendor, KeysOfAnotherFormNeverMatch)
{
    const CVendorTable table = CVendorTable::fromText("00:1a:2b\tlower\n00:1A:2C\tUpper\nbad line\n00:1A:2D\t\n"
                                                      "00:1A:2C\tSecond\n00:1A:2E Tabless\n");
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.vendor("00:1a:2b:00:00:00"), "");
    EXPECT_EQ(table.vendor("00:1A:2B:00:00:00"), "");
    EXPECT_EQ(table.vendor("00:1A:2C:00:00:00"), "Upper");
    EXPECT_EQ(table.vendor("00:1A:2D:00:00:00"), "");
    const CVendorTable missing = CVendorTable::load("/nonexistent/vendorMacs");
    EXPECT_EQ(missing.size(), 0);
    EXPECT_EQ(missing.vendor("00:1A:2B:3C:4D:5E"), "");
}

} // namespace
