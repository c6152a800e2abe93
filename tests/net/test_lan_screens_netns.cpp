// The LAN scan screen against the real engine, inside the client's namespace of the
// test LAN (three devices answer: the gateway, 243 and 244).
#include "core/CAppDelegate.h"
#include "lan/CLanScanWrapper.h"
#include "net/LanNetns.h"
#include "support/RecordingLanScanUI.h"

#include <QSignalSpy>

namespace {

class LanScreensNetns : public LanNetns
{
protected:
    void SetUp() override
    {
        LanNetns::SetUp();
        if (IsSkipped())
            return;
        blockMachineNameServers();
        enterClient();
        delegate.locationManagerDidChangeAuthorization(4);
        CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
        engine->updateCurrentNetwork();
        ASSERT_TRUE(waitFor([engine] { return engine->hasWirelessNetwork(); }));
    }
    static bool scanned(const CLanScanViewController &screen)
    {
        return waitFor([&] { return !screen.isScanning(); }, 30000);
    }

    CAppDelegate delegate;
};

TEST_F(LanScreensNetns, FirstVisitScansThenARescanCountsUpAndKeepsNames)
{
    auto screen = std::dynamic_pointer_cast<CLanScanViewController>(CLanScanViewController::lanEntryScreen());
    ASSERT_TRUE(screen);
    RecordingLanScanUI ui(*screen);
    screen->setUI(&ui);
    screen->viewDidLoad();
    screen->viewDidAppear();
    EXPECT_TRUE(screen->isScanning()) << "a network never scanned is scanned at once";
    EXPECT_EQ(ui.overlay, "Scanning…");
    ASSERT_TRUE(scanned(*screen));
    EXPECT_EQ(ui.overlay, "") << "hidden at the end";
    EXPECT_EQ(ui.overlaysShown, 1);
    EXPECT_EQ(ui.counts.first(), "0/0");
    EXPECT_EQ(ui.counts.last(), "3/3");
    EXPECT_EQ(ui.scrolledRows, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(screen->deviceRow(0).icon, CLanScanViewController::DeviceIcon::Router);
    EXPECT_EQ(screen->ageLabelText(QDateTime::currentDateTimeUtc()), "Just now");
    NetworkNodePtr saved = CNetworkNode::loadSavedFile(kGatewayMac);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->reloadNodeCount, 3u);

    // Named on the screen's record (as the detail screen does), then scanned again: the
    // count starts from 0 of the 3 known and the name stays.
    screen->networkNode->nodeByIPAddress("198.18.7.244")->displayName = "Printer";
    ASSERT_TRUE(screen->networkNode->coverSaveToFile());
    ui.counts.clear();
    screen->refreshButtonClick();
    ASSERT_TRUE(scanned(*screen));
    ASSERT_FALSE(ui.counts.isEmpty());
    EXPECT_EQ(ui.counts.first(), "0/3");
    EXPECT_TRUE(ui.counts.contains("1/3"));
    EXPECT_EQ(ui.counts.last(), "3/3");
    EXPECT_EQ(screen->deviceRow(2).name, "Printer");
    EXPECT_EQ(CNetworkNode::loadSavedFile(kGatewayMac)->nodeByIPAddress("198.18.7.244")->displayName, "Printer");

    // A saved network opened later shows without a scan.
    auto again = std::make_shared<CLanScanViewController>(CNetworkNode::loadSavedFile(kGatewayMac));
    RecordingLanScanUI quiet(*again);
    again->setUI(&quiet);
    again->viewDidLoad();
    again->viewDidAppear();
    EXPECT_FALSE(again->isScanning());
    EXPECT_EQ(quiet.overlaysShown, 0);
}

TEST_F(LanScreensNetns, EntryOpensTheScanScreenOnlyWithoutOtherSavedNetworks)
{
    // Only the current network's own archive: still the scan screen.
    ASSERT_TRUE(CLanScanWrapper::sharedLanScanAgent()->currentNetworkNode()->coverSaveToFile());
    EXPECT_TRUE(std::dynamic_pointer_cast<CLanScanViewController>(CLanScanViewController::lanEntryScreen()));

    CNetworkNode other;
    other.bSSID = "02:00:5e:10:00:01";
    other.ssid = "elsewhere";
    ASSERT_TRUE(other.coverSaveToFile());
    EXPECT_FALSE(std::dynamic_pointer_cast<CLanScanViewController>(CLanScanViewController::lanEntryScreen()));
}

} // namespace
