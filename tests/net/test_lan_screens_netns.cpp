// The LAN scan screen against the real engine, inside the client's namespace of the
// test LAN (three devices answer: the gateway, 243 and 244).
#include "core/CAppDelegate.h"
#include "lan/CLanScanWrapper.h"
#include "net/LanNetns.h"
#include "platform/ui/CLanNetworkUI.h"
#include "platform/ui/CNavigationUI.h"
#include "screens/CLanNetworkViewController.h"
#include "support/LanFixtures.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingLanScanDetailUI.h"
#include "support/RecordingLanScanUI.h"
#include "support/RecordingNavigation.h"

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
    EXPECT_EQ(ui.counts.last(), "4/4");
    EXPECT_EQ(ui.scrolledRows, std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(screen->deviceRow(0).icon, CLanScanViewController::DeviceIcon::Router);
    EXPECT_EQ(screen->deviceRow(1).icon, CLanScanViewController::DeviceIcon::Local);
    EXPECT_EQ(screen->ageLabelText(QDateTime::currentDateTimeUtc()), "Just now");
    NetworkNodePtr saved = CNetworkNode::loadSavedFile(kGatewayMac);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->reloadNodeCount, 4u);

    // Named on the screen's record (as the detail screen does), then scanned again: the
    // count starts from 0 of the 4 known and the name stays.
    screen->networkNode->nodeByIPAddress("198.18.7.244")->displayName = "Printer";
    ASSERT_TRUE(screen->networkNode->coverSaveToFile());
    ui.counts.clear();
    screen->refreshButtonClick();
    ASSERT_TRUE(scanned(*screen));
    ASSERT_FALSE(ui.counts.isEmpty());
    EXPECT_EQ(ui.counts.first(), "0/4");
    EXPECT_TRUE(ui.counts.contains("1/4"));
    EXPECT_EQ(ui.counts.last(), "4/4");
    EXPECT_EQ(screen->deviceRow(3).name, "Printer");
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

// The saved networks' screen: its navigation and its list as recordings.
struct RecordingNetworksScreen : RecordingNavigation, CLanNetworkUI
{
    void reloadData() override { ++reloads; }
    void reloadRow(int) override {}
    void closeScreen() override { closed = true; }

    int reloads = 0;
    bool closed = false;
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

    RecordingAlerts alerts;
    CAlertView::setPresenter(&alerts);
    auto list = std::dynamic_pointer_cast<CLanNetworkViewController>(CLanScanViewController::lanEntryScreen());
    ASSERT_TRUE(list) << "other networks were saved";
    RecordingNetworksScreen ui;
    list->setUI(&ui, &ui);
    list->viewDidAppear();
    EXPECT_EQ(namesOf(list->scannedNetworks), QStringList({"eth0", "elsewhere"}));
    const QString junkSaid = "Could not read " + junk.fileName() + " (damaged, or not a network archive), so it is left out.";
    EXPECT_EQ(alerts.messages, QStringList({junkSaid}));
    QCoreApplication::processEvents();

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
    alerts.answer = 1;
    list->removeRowAtIndex(0);
    ASSERT_TRUE(waitFor([&] { return list->scannedNetworks.size() == 1; }));
    EXPECT_EQ(alerts.messages, QStringList({junkSaid, "Delete 1 network and its scan results?"}));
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

// Archives that do not read are left out and said, once while the screen lives; none of
// them is read whole.
TEST_F(LanScreensNetns, NetworkListSaysWhichArchivesCouldNotBeRead)
{
    ASSERT_TRUE(CLanScanWrapper::sharedLanScanAgent()->currentNetworkNode()->coverSaveToFile());
    CNetworkNode other;
    other.bSSID = "02:00:5e:10:00:01";
    other.ssid = "elsewhere";
    ASSERT_TRUE(other.coverSaveToFile());
    const QString folder = CNetworkNode::archiveFolder();
    QFile damaged(folder + "/02-00-5e-10-00-02");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(readFile(CNetworkNode::archivePath(other.bSSID)).chopped(1));
    damaged.close();
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "/02-00-5e-10-00-03"));
    QFile large(folder + "/02-00-5e-10-00-04");
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(2) << 30));
    large.close();

    RecordingAlerts alerts;
    CAlertView::setPresenter(&alerts);
    auto list = std::make_shared<CLanNetworkViewController>();
    RecordingNetworksScreen ui;
    list->setUI(&ui, &ui);
    list->viewDidAppear();
    EXPECT_EQ(namesOf(list->scannedNetworks), QStringList({"eth0", "elsewhere"}));
    const QStringList said = {
        "Could not read " + folder + "/02-00-5e-10-00-02 (damaged, or not a network archive), so it is left out.",
        "Could not read " + folder + "/02-00-5e-10-00-03 (a link, not a file), so it is left out.",
        "Could not read " + folder + "/02-00-5e-10-00-04 (larger than 16777216 bytes), so it is left out.",
    };
    ASSERT_TRUE(waitFor([&] { return alerts.messages.size() == 3; }));
    EXPECT_EQ(alerts.messages.join('\n').toStdString(), said.join('\n').toStdString());
    EXPECT_EQ(alerts.titles, QStringList({"Error", "Error", "Error"}));

    list->viewWillDisappear();
    list->viewDidAppear();
    QTest::qWait(50);
    EXPECT_EQ(alerts.messages.size(), 3) << "said once";
    CAlertView::setPresenter(nullptr);
}

TEST_F(LanScreensNetns, NetworkListIsRebuiltOnReturnToTheForeground)
{
    ASSERT_TRUE(CLanScanWrapper::sharedLanScanAgent()->currentNetworkNode()->coverSaveToFile());
    for (const char *bssid : {"02:00:5e:10:00:01", "02:00:5e:10:00:02"}) {
        CNetworkNode other;
        other.bSSID = bssid;
        ASSERT_TRUE(other.coverSaveToFile());
    }
    auto list = std::make_shared<CLanNetworkViewController>();
    RecordingNetworksScreen ui;
    list->setUI(&ui, &ui);
    list->viewDidAppear();
    ASSERT_EQ(list->scannedNetworks.size(), 3);

    // Another network went meanwhile: rebuilt and shown again.
    QFile::remove(CNetworkNode::archivePath("02:00:5e:10:00:02"));
    const int reloads = ui.reloads;
    delegate.applicationDidEnterBackground();
    delegate.applicationWillEnterForeground();
    EXPECT_EQ(list->scannedNetworks.size(), 2);
    EXPECT_EQ(ui.reloads, reloads + 1);
    EXPECT_FALSE(ui.closed);

    // The last other one went too: nothing left to choose from, the list closes.
    QFile::remove(CNetworkNode::archivePath("02:00:5e:10:00:01"));
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(ui.closed);
}

// The scan screen with the detail screens it opens, on the records of a real scan.
class LanDetailNetns : public LanScreensNetns
{
protected:
    void SetUp() override
    {
        LanScreensNetns::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        screen = std::dynamic_pointer_cast<CLanScanViewController>(CLanScanViewController::lanEntryScreen());
        ASSERT_TRUE(screen);
        scanUI = std::make_unique<RecordingLanScanUI>(*screen);
        screen->setUI(scanUI.get());
        screen->viewDidLoad();
        screen->viewDidAppear();
        // The engine's record outlives a test: one scanned by an earlier test is not
        // scanned on sight, and this test's home would hold no archive of it.
        if (!screen->isScanning())
            screen->refreshButtonClick();
        ASSERT_TRUE(scanned(*screen));
    }
    // Opens a device's detail (or the network's, for -1) as the scan screen's row or
    // header tap does, with a recording view.
    std::unique_ptr<RecordingLanScanDetailUI> open(int row)
    {
        if (row < 0)
            screen->headerClick();
        else
            screen->didSelectRowAtIndex(row);
        auto detail = std::dynamic_pointer_cast<CLanScanDetailViewController>(scanUI->details.back());
        EXPECT_EQ(detail, screen->scanDetailVC);
        auto ui = std::make_unique<RecordingLanScanDetailUI>(*detail);
        detail->setUI(ui.get());
        detail->viewDidLoad();
        return ui;
    }
    static NetworkNodePtr savedRecord() { return CNetworkNode::loadSavedFile(kGatewayMac); }

    std::shared_ptr<CLanScanViewController> screen;
    std::unique_ptr<RecordingLanScanUI> scanUI;
};

TEST_F(LanDetailNetns, NamesAndNotesAreSavedTrimmedAndSurviveARescan)
{
    std::unique_ptr<RecordingLanScanDetailUI> printer = open(3);
    EXPECT_TRUE(screen->networkNode->nodeArr[3]->highlight);
    // The process keeps the machine's resolver, which the fixture blocks: no names.
    EXPECT_EQ(printer->screen.title(), "198.18.7.244");
    EXPECT_EQ(printer->rows.first(), "IP Address=198.18.7.244");
    EXPECT_TRUE(printer->rows.contains("MAC Address=02:4F:53:00:00:44"));
    EXPECT_TRUE(printer->rows.contains("Online="));
    printer->name = "  Printer ";
    printer->note = " by the door";
    const int reloads = int(scanUI->counts.size());
    printer->screen.saveDispalyNameOrNote();
    EXPECT_EQ(int(scanUI->counts.size()), reloads + 1) << "the scan screen shows the new name";
    EXPECT_EQ(screen->deviceRow(3).name, "Printer");

    std::unique_ptr<RecordingLanScanDetailUI> network = open(-1);
    EXPECT_FALSE(screen->networkNode->nodeArr[3]->highlight);
    EXPECT_EQ(network->rows.first(), "Network=198.18.7.0/24");
    EXPECT_TRUE(network->rows.contains("Gateway MAC Address=" + kGatewayMac));
    network->name = "Lab ";
    network->screen.viewWillDisappear();   // leaving saves as well
    EXPECT_EQ(screen->networkNameText(), "Lab");

    // A rescan merges into the same records and rebuilds the open detail.
    const int detailReloads = network->reloads;
    screen->refreshButtonClick();
    ASSERT_TRUE(scanned(*screen));
    EXPECT_GT(network->reloads, detailReloads);
    EXPECT_EQ(network->name, "Lab");
    const NetworkNodePtr saved = savedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->displayName, "Lab");
    EXPECT_EQ(saved->nodeByIPAddress("198.18.7.244")->displayName, "Printer");
    EXPECT_EQ(saved->nodeByIPAddress("198.18.7.244")->displayNote, "by the door");
    EXPECT_TRUE(saved->nodeByIPAddress("198.18.7.244")->isActive());
}

TEST_F(LanDetailNetns, RemovingADeviceAsksThenSavesTheRecordWithoutIt)
{
    RecordingAlerts alerts;
    CAlertView::setPresenter(&alerts);
    std::unique_ptr<RecordingLanScanDetailUI> device = open(2);
    const int remove = device->rowLabelled("Remove from List");

    // Cancel keeps it.
    device->screen.didSelectRowAtIndex(remove);
    QTest::qWait(50);
    EXPECT_EQ(alerts.messages, QStringList({"Delete 1 device from the list?"}));
    EXPECT_FALSE(device->closed);
    EXPECT_EQ(savedRecord()->totalNodeCount(), 4u);

    alerts.answer = 1;
    device->screen.didSelectRowAtIndex(remove);
    ASSERT_TRUE(waitFor([&] { return device->closed; }));
    const NetworkNodePtr saved = savedRecord();
    EXPECT_EQ(addressesOf(*saved), QStringList({"198.18.7.241", "198.18.7.242", "198.18.7.244"}));
    EXPECT_EQ(saved->reloadNodeCount, 3u);
    EXPECT_EQ(scanUI->counts.last(), "3/3") << "the scan screen shows the list without it";

    // Leaving the scan screen closes the detail beside it.
    screen->viewWillDisappear();
    ASSERT_EQ(scanUI->closedDetails.size(), 1u);
    EXPECT_EQ(scanUI->closedDetails[0], screen->scanDetailVC.get());
    CAlertView::setPresenter(nullptr);
}

} // namespace
