// The LAN scan screen against the real engine, inside the client's namespace of the
// test LAN (three devices answer: the gateway, 243 and 244).
#include "core/CAppDelegate.h"
#include "lan/CLanScanWrapper.h"
#include "net/LanNetns.h"
#include "platform/ui/CListUI.h"
#include "platform/ui/CNavigationUI.h"
#include "screens/CLanNetworkViewController.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingLanScanUI.h"

#include <QDir>
#include <QFile>
#include <QTest>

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

// The navigation of a screen as a recording of the screens pushed.
struct RecordingNavigation : CNavigationUI, CListUI
{
    void pushViewController(const std::shared_ptr<CViewController> &screen) override { pushed.push_back(screen); }
    void popViewController() override {}
    void detailViewShowViewController(const std::shared_ptr<CViewController> &) override {}
    void reloadData() override { ++reloads; }
    void reloadRow(int) override {}

    std::vector<std::shared_ptr<CViewController>> pushed;
    int reloads = 0;
};

QStringList namesOf(const QList<NetworkNodePtr> &networks)
{
    QStringList names;
    for (const NetworkNodePtr &network : networks)
        names << network->ssid;
    return names;
}

TEST_F(LanScreensNetns, NetworkListOpensSavedNetworksAndRemovesAfterConfirmation)
{
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    ASSERT_TRUE(engine->currentNetworkNode()->coverSaveToFile());
    CNetworkNode other;
    other.bSSID = "02:00:5e:10:00:01";
    other.ssid = "elsewhere";
    other.reloadTime = QDateTime::currentDateTimeUtc().addDays(-2);
    ASSERT_TRUE(other.coverSaveToFile());
    QFile junk(QDir(CNetworkNode::archiveFolder()).filePath("junk"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive");
    junk.close();

    auto list = std::dynamic_pointer_cast<CLanNetworkViewController>(CLanScanViewController::lanEntryScreen());
    ASSERT_TRUE(list) << "other networks were saved";
    RecordingNavigation ui;
    list->setUI(&ui, &ui);
    list->viewDidAppear();
    EXPECT_EQ(namesOf(list->scannedNetworks), QStringList({"eth0", "elsewhere"}));

    // A saved network opens without a scan.
    list->didSelectRowAtIndex(1);
    ASSERT_EQ(ui.pushed.size(), 1u);
    auto opened = std::dynamic_pointer_cast<CLanScanViewController>(ui.pushed[0]);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->networkNode->ssid, "elsewhere");
    EXPECT_EQ(list->selectedNetworkBSSID, "02:00:5e:10:00:01");
    opened->viewDidLoad();
    opened->viewDidAppear();
    EXPECT_FALSE(opened->isScanning());
    list->viewWillDisappear();
    EXPECT_TRUE(list->scannedNetworks.isEmpty());
    list->viewDidAppear();
    EXPECT_TRUE(list->scannedNetworks.at(1)->isSelected());

    // Removing the current network empties the engine's record (until the refresh answers
    // with a new one).
    const NetworkNodePtr current = engine->currentNetworkNode();
    RecordingAlerts alerts;
    alerts.answer = 1;
    CAlertView::setPresenter(&alerts);
    list->removeRowAtIndex(0);
    ASSERT_TRUE(waitFor([&] { return list->scannedNetworks.size() == 1; }));
    EXPECT_EQ(alerts.messages, QStringList({"Remove this network and its scan results?"}));
    EXPECT_FALSE(QFile::exists(CNetworkNode::archivePath(kGatewayMac)));
    EXPECT_TRUE(current->bSSID.isEmpty());

    // Cancel keeps a network; Remove deletes its archive.
    alerts.answer = 0;
    list->removeRowAtIndex(0);
    QTest::qWait(50);
    EXPECT_TRUE(QFile::exists(CNetworkNode::archivePath("02:00:5e:10:00:01")));
    alerts.answer = 1;
    list->removeRowAtIndex(0);
    ASSERT_TRUE(waitFor([&] { return list->scannedNetworks.isEmpty(); }));
    EXPECT_FALSE(QFile::exists(CNetworkNode::archivePath("02:00:5e:10:00:01")));
    CAlertView::setPresenter(nullptr);
}

} // namespace
