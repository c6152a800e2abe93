// The LAN screens' logic without a network: the age texts, the entry's alerts, and a
// saved record shown without a scan.
#include "core/CAlertViewManager.h"
#include "core/CAppDelegate.h"
#include "screens/CLanScanViewController.h"
#include "support/LanFixtures.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingLanScanUI.h"
#include "support/TempHome.h"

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
    saved->nodeArr[2]->netbiosName = "nas";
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

} // namespace
