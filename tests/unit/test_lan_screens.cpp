// The LAN screens' logic without a network: the age texts, the entry's alerts, a saved
// record shown without a scan, and the detail rows of its network and devices.
#include "core/CAlertViewManager.h"
#include "core/CAppDelegate.h"
#include "core/CTaskItem.h"
#include "platform/CNotificationCenter.h"
#include "Common/CustomDate.h"
#include "screens/CLanNetworkViewController.h"
#include "screens/CLanScanDetailViewController.h"
#include "screens/CLanScanViewController.h"
#include "support/FailingFolder.h"
#include "support/LanFixtures.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingLanScanDetailUI.h"
#include "support/RecordingLanScanUI.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using LanScreens = TempHomeTest;

TEST(LanAgeText, FollowsTheUnitsFromYearsDown)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const struct
    {
        qint64 secondsAgo;
        const char *text;
    } cases[] = {
        {0, ""},
        {59, ""},
        {-3600, ""},   // in the future
        {90, "1 minute ago"},
        {150, "2 minutes ago"},
        {3600, "1 hour ago"},
        {7199, "1 hour ago"},
        {7200, "2 hours ago"},
        {2 * 86400, "2 days ago"},
        {86400 + 3600, "1 day ago"},
        {31556926, "1 year ago"},
        {31556925, "365 days ago"},
        {3 * 31556926, "3 years ago"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CLanScanViewController::ageText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text))
            << c.secondsAgo;
    }
}

TEST_F(LanScreens, EntryAlertsWithoutPermissionOrNetwork)
{
    RecordingAlerts alerts;
    CAlertView::setPresenter(&alerts);
    CAppDelegate delegate;

    // No permission: shown at once, not queued.
    EXPECT_FALSE(CLanScanViewController::lanEntryScreen());
    EXPECT_EQ(alerts.messages, QStringList({"LAN Scan needs location access to identify your Wi-Fi network. "
                                            "Please allow it in Settings."}));
    EXPECT_TRUE(CAlertViewManager::sharedInstance()->stack.empty());
    QCoreApplication::processEvents();

    // Permission but no network known yet: the queued alert with its tag.
    delegate.locationManagerDidChangeAuthorization(4);
    EXPECT_FALSE(CLanScanViewController::lanEntryScreen());
    ASSERT_EQ(CAlertViewManager::sharedInstance()->stack.size(), 1u);
    EXPECT_EQ(CAlertViewManager::sharedInstance()->stack.front()->alertViewObject->tag,
              CLanScanViewController::kAlertTagNoWifi);
    EXPECT_EQ(alerts.messages.last(), "No Wi-Fi connection. Please connect to a Wi-Fi network and try again.");
    QCoreApplication::processEvents();
    EXPECT_TRUE(CAlertViewManager::sharedInstance()->stack.empty());
    CAlertView::setPresenter(nullptr);
}

TEST_F(LanScreens, SavedRecordShowsWithoutAScan)
{
    NetworkNodePtr saved = networkWith({"10.0.0.1", "10.0.0.7", "10.0.0.9"});
    saved->ssid = "office";
    saved->netType = CNetworkNode::NetworkTypeWired;
    saved->networkCurrentLocalIP = "10.0.0.7";
    saved->networkRouterIP = "10.0.0.1";
    saved->reloadNodeCount = 2;
    saved->reloadTime = QDateTime::currentDateTimeUtc().addSecs(-150);
    saved->nodeArr[2]->macAddress = CNetDeviceNode::kPlaceholderMACAddress;
    saved->nodeArr[2]->names.dnsName = "nas";
    saved->nodeArr[2]->displayName = "";
    saved->nodeArr[1]->deactive();

    auto screen = std::make_shared<CLanScanViewController>(saved);
    RecordingLanScanUI ui(*screen);
    screen->setUI(&ui);
    screen->viewDidLoad();
    screen->viewDidAppear();
    EXPECT_EQ(ui.overlaysShown, 0);
    EXPECT_FALSE(screen->isScanning());
    EXPECT_EQ(screen->networkNode, saved);

    EXPECT_EQ(screen->networkNameText(), "office");
    EXPECT_EQ(screen->networkKindText(), "Wired");
    EXPECT_EQ(ui.counts, QStringList({"2/3"}));
    EXPECT_EQ(screen->ageLabelText(QDateTime::currentDateTimeUtc()), "2 minutes ago");
    saved->displayName = "HQ";
    EXPECT_EQ(screen->networkNameText(), "HQ");

    using Icon = CLanScanViewController::DeviceIcon;
    EXPECT_EQ(screen->deviceRow(0).icon, Icon::Router);
    EXPECT_EQ(screen->deviceRow(1).icon, Icon::Local);
    EXPECT_FALSE(screen->deviceRow(1).active);
    const CLanScanViewController::DeviceRow nas = screen->deviceRow(2);
    EXPECT_EQ(nas.icon, Icon::Device);
    EXPECT_EQ(nas.hardwareAddress, "");
    EXPECT_EQ(nas.name, "nas");
}

QString shownDate(const QDateTime &date)
{
    return CustomDate::stringFromDate(date, CustomDate::kDisplayPattern);
}

TEST_F(LanScreens, DetailRowsFollowTheRecords)
{
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-7200);
    NetworkNodePtr network = networkWith({"10.0.0.1", "10.0.0.9"});
    network->ssid = "office";
    network->bSSID = "02:00:5e:10:00:01";
    network->networkCurrentLocalIP = "10.0.0.7";
    network->discoveredTime = first;
    // Seen once: no LastUpdate row. The placeholder address shows as the empty text.
    CNetDeviceNode &nas = *network->nodeArr[1];
    nas.macAddress = CNetDeviceNode::kPlaceholderMACAddress;
    nas.firstReloadTime = nas.lastReloadTime = first;
    nas.active = true;

    struct Case
    {
        DeviceNodePtr device;
        QStringList rows;
    };
    const QString when = shownDate(first);
    const QStringList kActions = {"Ping=", "Traceroute=", "Port Scan=", "Add to Servers=", "Wake on LAN=",
                                  "Remove from List="};
    const Case cases[] = {
        {nullptr, {"Network=10.0.0.0/24", "BSSID=02:00:5e:10:00:01", "Name=office", "Discovered=" + when}},
        {network->nodeArr[1],
         QStringList{"IP Address=10.0.0.9", "MAC Address=", "Vendor=", "Online=", "First Seen=" + when}
             + kActions},
    };
    for (const Case &c : cases) {
        CLanScanDetailViewController detail(network, c.device);
        RecordingLanScanDetailUI ui(detail);
        detail.setUI(&ui);
        detail.viewDidLoad();
        EXPECT_EQ(ui.rows, c.rows);
    }

    // Seen again more than a second later, now inactive, with a second address, an IPv6 neighbour, names
    // and the file-server mark: the rows that go with them (the best name first, each name labelled
    // with its source), the Offline age, and its title (the best name).
    nas.multiIPAddressArr = QStringList({"10.0.0.19"});
    nas.ipv6Addresses = QStringList({"fe80::9"});
    nas.names.dnsName = "nas";
    nas.names.mdnsName = "nas-box";
    nas.names.netbiosName = "NAS";
    nas.isFileServer = true;
    nas.lastReloadTime = first.addSecs(3600);
    nas.deactive();
    network->changedTime = first;
    CLanScanDetailViewController device(network, network->nodeArr[1]);
    RecordingLanScanDetailUI ui(device);
    device.setUI(&ui);
    device.viewDidLoad();
    EXPECT_EQ(device.title(), "nas-box");
    EXPECT_EQ(ui.rows, QStringList({"IP Address=10.0.0.9", "=10.0.0.19", "IPv6 Address=fe80::9", "MAC Address=",
                                    "Vendor=", "Name (mDNS)=nas-box", "Name (NetBIOS)=NAS", "DNS name=nas",
                                    "File Server=Yes", "Offline=1 hour ago", "First Seen=" + when,
                                    "Last Updated=" + shownDate(nas.lastReloadTime)})
                  + kActions);
    const int online = ui.rowLabelled("Offline");
    EXPECT_EQ(device.row(online).height, 40);
    EXPECT_FALSE(device.row(online).labelEmphasised);
    EXPECT_FALSE(device.row(0).separator) << "only the last row of a group has the line";
    EXPECT_TRUE(device.row(ui.rowLabelled("Last Updated")).separator);
    EXPECT_TRUE(device.row(ui.rowLabelled("Wake on LAN")).action);

    // Copy takes the value as shown: the empty text for the placeholder address; the
    // action rows copy nothing.
    device.copyRowAtIndex(ui.rowLabelled("MAC Address"));
    EXPECT_EQ(ui.pasteboard, QString(""));
    device.copyRowAtIndex(ui.rowLabelled("Name (NetBIOS)"));
    EXPECT_EQ(ui.pasteboard, "NAS");
    device.copyRowAtIndex(1);
    EXPECT_EQ(ui.pasteboard, "10.0.0.19");
    device.copyRowAtIndex(ui.rowLabelled("Remove from List"));
    EXPECT_EQ(ui.pasteboard, "10.0.0.19");

    CLanScanDetailViewController changed(network, nullptr);
    RecordingLanScanDetailUI networkUI(changed);
    changed.setUI(&networkUI);
    changed.viewDidLoad();
    EXPECT_EQ(networkUI.rows.last(), "Changed=" + when);

    // Labels say what the value is: a wired network's BSSID is its gateway's hardware
    // address, the scanning machine's name its host name.
    network->netType = CNetworkNode::NetworkTypeWired;
    nas.isLocalDevice = true;
    for (const DeviceNodePtr &shown : {DeviceNodePtr(), network->nodeArr[1]}) {
        CLanScanDetailViewController labelled(network, shown);
        RecordingLanScanDetailUI labelledUI(labelled);
        labelled.setUI(&labelledUI);
        labelled.viewDidLoad();
        EXPECT_TRUE(labelledUI.rows.contains(shown ? "Host Name=nas" : "Gateway MAC Address=02:00:5e:10:00:01"))
            << labelledUI.rows.join(' ').toStdString();
        EXPECT_FALSE(labelledUI.rows.join(' ').contains("BSSID"));
        EXPECT_FALSE((shown ? shown->description() : network->description()).contains("BSSID"));
    }
}

// A network row: the user's name first, else the network's own; under it what tells
// networks of one interface apart.
TEST_F(LanScreens, NetworkRowsSayTheNameAndWhatTellsNetworksApart)
{
    const QDateTime scanned = QDateTime::currentDateTimeUtc().addDays(-1);
    struct Case
    {
        quint64 type;
        QString displayName, router;
        QDateTime reloadTime;
        QString name, detail;
    };
    const QString lastScan = "Last scan " + shownDate(scanned);
    const Case cases[] = {
        {CNetworkNode::NetworkTypeWired, "", "10.0.0.1", scanned, "eth0", "Gateway 10.0.0.1 \u00b7 " + lastScan},
        {CNetworkNode::NetworkTypeWired, "Office", "10.0.0.1", scanned, "Office",
         "eth0 \u00b7 Gateway 10.0.0.1 \u00b7 " + lastScan},
        {CNetworkNode::NetworkTypeWireless, "", "10.0.0.1", scanned, "eth0", lastScan},
        {CNetworkNode::NetworkTypeWired, "", "", QDateTime(), "eth0", ""},
    };
    for (const Case &c : cases) {
        CNetworkNode network;
        network.ssid = "eth0";
        network.netType = c.type;
        network.displayName = c.displayName;
        network.networkRouterIP = c.router;
        network.reloadTime = c.reloadTime;
        EXPECT_EQ(CLanScanViewController::shownNetworkName(network), c.name);
        EXPECT_EQ(CLanNetworkViewController::rowDetailText(network), c.detail);
    }
}

TEST_F(LanScreens, NameAndNoteAreSavedTrimmedAndTheShareFileHoldsTheDescription)
{
    NetworkNodePtr network = networkWith({"10.0.0.1"});
    network->bSSID = "02:00:5e:10:00:01";
    network->nodeArr[0]->names.dnsName = "gw";
    CLanScanDetailViewController detail(network, network->nodeArr[0]);
    RecordingLanScanDetailUI ui(detail);
    detail.setUI(&ui);
    detail.viewDidLoad();
    EXPECT_EQ(ui.name, "");

    int notices = 0;
    QObject observer;
    CNotificationCenter::defaultCenter()->addObserver(&observer, CLanScanDetailViewController::kDetailChangedNotification,
                                                      [&] { ++notices; });
    ui.name = "  Gateway \t";
    ui.note = "   ";
    detail.saveDispalyNameOrNote();
    EXPECT_EQ(notices, 1);
    const NetworkNodePtr saved = CNetworkNode::loadSavedFile(network->bSSID);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->nodeArr[0]->displayName, "Gateway");
    EXPECT_EQ(saved->nodeArr[0]->displayNote, "");

    detail.shareButtonClick();
    ASSERT_FALSE(ui.sharedFile.isEmpty());
    EXPECT_TRUE(QFileInfo(ui.sharedFile).fileName().startsWith("LanScan_Log_"));
    EXPECT_EQ(QString::fromUtf8(readFile(ui.sharedFile)),
              QString::fromUtf8(CTaskItem::logHeaderText()) + network->nodeArr[0]->description());
}

class LanDetailSaveFailure : public LanScreens, public ::testing::WithParamInterface<FailingFolder::Kind>
{
};

// A name typed on the detail screen that cannot be saved is said, as every failed save
// of the app is; so is a removal that cannot be saved.
TEST_P(LanDetailSaveFailure, QueuesTheAlertNamingTheArchive)
{
    FailingFolder folder(GetParam(), CNetworkNode::archiveFolder());
    if (!folder.skipReason().isEmpty())
        GTEST_SKIP() << folder.skipReason().toStdString();
    NetworkNodePtr network = networkWith({"10.0.0.1", "10.0.0.2"});
    network->bSSID = "02:00:5e:10:00:01";
    ASSERT_TRUE(network->coverSaveToFile());
    ASSERT_TRUE(folder.fail());
    RecordingAlerts alerts;
    alerts.answer = 1;
    CAlertView::setPresenter(&alerts);

    CLanScanDetailViewController detail(network, network->nodeArr[0]);
    RecordingLanScanDetailUI ui(detail);
    detail.setUI(&ui);
    detail.viewDidLoad();
    ui.name = "Gateway";
    detail.saveDispalyNameOrNote();
    const QString saveFailed = "Could not save to " + CNetworkNode::archivePath(network->bSSID)
        + ". What this step should have kept is lost; check that the folder can be written.";
    EXPECT_EQ(alerts.messages.join('\n').toStdString(), saveFailed.toStdString());
    EXPECT_EQ(alerts.titles, QStringList({"Error"}));
    const NetworkNodePtr kept = CNetworkNode::loadSavedFile(network->bSSID);
    ASSERT_TRUE(kept) << "the archive in place must still read";
    EXPECT_EQ(kept->nodeArr[0]->displayName, "");

    detail.didSelectRowAtIndex(ui.rowLabelled("Remove from List"));
    ASSERT_TRUE(waitFor([&] { return alerts.messages.size() == 3; }));
    EXPECT_EQ(alerts.messages.last().toStdString(), saveFailed.toStdString());
    EXPECT_EQ(CNetworkNode::loadSavedFile(network->bSSID)->totalNodeCount(), 2u);
    QCoreApplication::processEvents();
    CAlertView::setPresenter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LanDetailSaveFailure, ::testing::Values(FailingFolder::FullDisk, FailingFolder::ReadOnly),
                         [](const auto &info) {
                             return std::string(info.param == FailingFolder::FullDisk ? "FullDisk" : "ReadOnly");
                         });

} // namespace
