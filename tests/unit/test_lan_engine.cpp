// The LAN scan engine without a network: sweep set-up, device reports, wake-on-LAN
// parsing and payload, the test guard, and the lanscan/networks/wol commands' input
// checks. Nothing here sends a packet: the guard refuses in the machine's namespace.
#include "Common/CustomDate.h"
#include "lan/CLanTestGuard.h"
#include "platform/CUserDefaults.h"
#include "support/CliProcess.h"
#include "support/LanFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

TEST(LanSweep, BlockFromAddressAndMask)
{
    struct Case
    {
        QString address, mask;
        bool valid;
        QString base;
        qint64 end;
    };
    const Case cases[] = {
        {"192.168.1.23", "255.255.255.0", true, "192.168.1.", 0},
        {"192.168.1.200", "255.255.255.128", true, "192.168.1.", 128},
        {"172.16.5.9", "255.255.0.0", true, "172.16.0.", 0},   // wider than /24: the first block
        {"10.0.0.5", "255.255.255.0", true, "10.0.0.", 0},
        {"198.18.7.242", "255.255.255.240", true, "198.18.7.", 240},
        {"192.168.001.023", "255.255.255.0", true, "192.168.1.", 0},
        {"192.168.1", "255.255.255.0", false, "", 0},
        {"192.168.1.23", "255.255.255", false, "", 0},
        {"1.2.3.4.5", "255.255.255.0", false, "", 0},
    };
    for (const Case &c : cases) {
        const auto block = CLanScanWrapper::sweepBlock(c.address, c.mask);
        ASSERT_EQ(block.has_value(), c.valid) << c.address.toStdString();
        if (block) {
            EXPECT_EQ(block->baseAddress, c.base);
            EXPECT_EQ(block->baseAddressEnd, c.end);
        }
    }
}

TEST(LanReport, DeviceRecordFromAReport)
{
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case
    {
        QString mac, name, wantMac, wantVendor;
    };
    const Case cases[] = {
        {"00:1a:2b:3c:4d:5e", "printer", "00:1A:2B:3C:4D:5E", "Ayecom Technology Co., Ltd."},
        {"02:00:00:00:00:00", "", "02:00:00:00:00:00", "Unknown"},
        {"02:00:00:00:00:00", QString(), "02:00:00:00:00:00", ""},
        {"02:00:00:00:00:00", "tv", "02:00:00:00:00:00", ""},
        {"AA:BB:CC:DD:EE:FF", "", "AA:BB:CC:DD:EE:FF", ""},
    };
    for (const Case &c : cases) {
        CDeviceNames names;
        names.dnsName = c.name;
        const DeviceNodePtr node = engine->makeDeviceNode("10.0.0.7", c.mac, names, now);
        EXPECT_EQ(node->ipAddress, "10.0.0.7");
        EXPECT_EQ(node->macAddress, c.wantMac);
        EXPECT_EQ(node->vendor, c.wantVendor) << c.mac.toStdString() << " " << c.name.toStdString();
        EXPECT_EQ(node->names.dnsName.isNull(), c.name.isNull());
        EXPECT_EQ(node->lastReloadTime, now);
        EXPECT_TRUE(node->isActive());
    }
}

TEST(LanWakeOnLan, HardwareAddressTexts)
{
    struct Case
    {
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {"aa:bb:cc:dd:ee:ff", true},  {"AA:BB:CC:DD:EE:FF", true},   {"00:11:22:33:44:55", true},
        {"aabbccddeeff", false},      {"AA-BB-CC-DD-EE-FF", false},  {"aa:bb:cc:dd:ee:ff:", false},
        {"a:bb:cc:dd:ee:ff", false},  {"aa:bb:cc:dd:ee:fg", false},  {"aa:bb:cc:dd:ee", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CLanScanWrapper::parseEtherAddress(c.text).has_value(), c.accepted) << c.text;
    const auto bytes = CLanScanWrapper::parseEtherAddress("00:11:22:aa:BB:ff");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::array<uchar, 6>{0x00, 0x11, 0x22, 0xAA, 0xBB, 0xFF}));
}

TEST(LanWakeOnLan, PayloadIsSixFFThenSixteenAddresses)
{
    const QByteArray payload = CLanScanWrapper::wakeOnLanPayload({0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
    ASSERT_EQ(payload.size(), CLanScanWrapper::kWakeOnLanPayloadSize);
    EXPECT_EQ(payload.left(6), QByteArray(6, char(0xFF)));
    EXPECT_EQ(payload.mid(6), QByteArray::fromHex("001122334455").repeated(16));
}

// The guard is on in every test and refuses the machine's own network namespace.
TEST(LanGuard, RefusesSweepAndWakeInTheMachinesNamespace)
{
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("OSTREL_TEST_GUARD"));
    ASSERT_TRUE(CLanTestGuard::refuses());

    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    engine->currentNetworkNode()->networkCurrentLocalIP = "127.0.0.1";
    engine->currentNetworkNode()->networkInterface = "lo";
    LanScanRecorder recorder;
    engine->scanNetworkWithDelegate(&recorder);
    EXPECT_EQ(recorder.events, std::vector<QString>({"end"}));   // at once, nothing else
    EXPECT_FALSE(engine->isScanning());
    EXPECT_FALSE(engine->currentNetworkNode()->reloadTime.isValid());
    EXPECT_EQ(CLanScanWrapper::wakeOnLanIP("127.0.0.1", "00:11:22:33:44:55"), -1);

    qunsetenv("OSTREL_TEST_GUARD");
    EXPECT_FALSE(CLanTestGuard::refuses());
    qputenv("OSTREL_TEST_GUARD", "1");
}

TEST(LanGuard, NoLocalAddressEndsTheScanAtOnce)
{
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    engine->currentNetworkNode()->networkCurrentLocalIP.clear();
    LanScanRecorder recorder;
    engine->scanNetworkWithDelegate(&recorder);
    EXPECT_EQ(recorder.events, std::vector<QString>({"end"}));
}

// ---- commands ----

class LanCli : public TempHomeTest
{
};

TEST_F(LanCli, WakeRefusesBadInputWithTheErrorTexts)
{
    struct Case
    {
        QStringList args;
        QString error;
    };
    const Case cases[] = {
        {{"wol", "192.168.1.23", "aa:bb:cc:d"}, "hardware address invalid."},
        {{"wol", "192.168.1.23", "aabbccddeeff"}, "\"aabbccddeeff\" is not a valid ether address!"},
        {{"wol", "192.168.1.23", "AA-BB-CC-DD-EE-FF"}, "\"AA-BB-CC-DD-EE-FF\" is not a valid ether address!"},
        {{"wol", "not-an-address", "aa:bb:cc:dd:ee:ff"}, "not an IPv4 address"},
        {{"wol", "192.168.1.23"}, "usage: ostrel-cli wol"},
    };
    for (const Case &c : cases) {
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.error)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // A good request in the machine's namespace is refused by the guard: nothing is sent.
    const CliResult refused = runCli({"wol", "198.18.7.243", "aa:bb:cc:dd:ee:ff"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("OSTREL_TEST_GUARD")) << refused.err.toStdString();
}

TEST_F(LanCli, NetworksListsTheSavedNetworks)
{
    EXPECT_EQ(runCli({"networks"}).out, "");
    auto office = networkWith({"10.0.0.1", "10.0.0.2", "10.0.0.3"});
    office->ssid = "Office\x1b[2J";
    office->bSSID = "a0:b1:c2:d3:e4:f5";
    office->reloadTime = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    office->reloadNodeCount = 2;
    ASSERT_TRUE(office->coverSaveToFile());
    CNetworkNode named;
    named.ssid = "eth0";
    named.displayName = "Lab";
    named.bSSID = "02:4f:53:00:00:01";
    ASSERT_TRUE(named.coverSaveToFile());

    const CliResult result = runCli({"networks"});
    EXPECT_EQ(result.status, 0);
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << result.out.toStdString();
    const QString officeLine = lines.filter("a0:b1:c2:d3:e4:f5").value(0);
    EXPECT_TRUE(officeLine.startsWith("Office\\e[2J")) << officeLine.toStdString();
    EXPECT_TRUE(officeLine.contains(CustomDate::stringFromDate(office->reloadTime, CustomDate::kDisplayPattern)));
    EXPECT_TRUE(officeLine.contains("2/3")) << officeLine.toStdString();
    const QString labLine = lines.filter("02:4f:53:00:00:01").value(0);
    EXPECT_TRUE(labLine.startsWith("Lab")) << labLine.toStdString();
    EXPECT_TRUE(labLine.contains("0/0"));
}

TEST_F(LanCli, NetworksSaysWhichArchivesCouldNotBeReadAndListsTheRest)
{
    auto office = networkWith({"10.0.0.1"});
    office->ssid = "Office";
    office->bSSID = "a0:b1:c2:d3:e4:f5";
    ASSERT_TRUE(office->coverSaveToFile());
    const QString folder = CNetworkNode::archiveFolder();
    const QByteArray good = readFile(CNetworkNode::archivePath(office->bSSID));
    QFile damaged(folder + "/00-00-00-00-00-01");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(good.left(good.size() - 3));
    damaged.close();
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "/00-00-00-00-00-02"));
    QFile large(folder + "/00-00-00-00-00-03");
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(2) << 30));
    large.close();

    for (const bool json : {false, true}) {
        const CliResult result = runCli(json ? QStringList({"networks", "--json"}) : QStringList({"networks"}));
        EXPECT_EQ(result.status, 1) << result.err.toStdString();
        EXPECT_EQ(result.out.count('\n'), 1) << result.out.toStdString();
        EXPECT_TRUE(result.out.contains("a0:b1:c2:d3:e4:f5")) << result.out.toStdString();
        const QStringList problems = result.err.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(problems.size(), 3) << result.err.toStdString();
        const char *reasons[] = {"damaged, or not a network archive", "a link, not a file", "larger than 16777216 bytes"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(problems[i].contains(folder + QStringLiteral("/00-00-00-00-00-0%1").arg(i + 1)))
                << problems[i].toStdString();
            EXPECT_TRUE(problems[i].contains(reasons[i])) << problems[i].toStdString();
            EXPECT_EQ(problems[i].startsWith("{\"error\""), json) << problems[i].toStdString();
        }
    }
}

TEST_F(LanCli, LanscanInTheMachinesNamespaceIsRefused)
{
    const CliResult result = runCli({"lanscan"});
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("OSTREL_TEST_GUARD")) << result.err.toStdString();
    // Checked before the guard, so nothing is swept either way.
    for (const QStringList &args : {QStringList{"lanscan", "extra"}, QStringList{"lanscan", "--pace"},
                                    QStringList{"lanscan", "--pace", "1"}, QStringList{"lanscan", "--pace", "10001"},
                                    QStringList{"lanscan", "--pace", "4ms"}}) {
        const CliResult bad = runCli(args);
        EXPECT_EQ(bad.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(bad.err.contains("usage: ostrel-cli lanscan [--pace MS]")) << bad.err.toStdString();
    }
    EXPECT_EQ(runCli({"lanscan", "--pace", "2", "--json"}).status, 1) << "a good pace reaches the guard";
}

// The sweep's pace: the setting as the user writes it in settings.ini, bounded; a pace
// given to the engine wins over it.
TEST_F(LanCli, SweepPaceFollowsTheSettingWithinItsBounds)
{
    struct Case
    {
        QVariant stored;
        int pace;
    };
    const Case cases[] = {
        {QVariant(), 100}, {"4", 4}, {"2", 2}, {"1", 2}, {"-5", 2}, {"99999", 10000}, {"fast", 100}, {"", 100},
    };
    for (const Case &c : cases) {
        if (c.stored.isValid())
            ASSERT_TRUE(CUserDefaults::setValue("lan/sweep_interval_ms", c.stored));
        else
            ASSERT_TRUE(CUserDefaults::remove("lan/sweep_interval_ms"));
        EXPECT_EQ(CUserDefaults::lanSweepIntervalMs(), c.pace) << c.stored.toString().toStdString();
    }
}

} // namespace
