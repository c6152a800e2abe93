#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CAppDelegate.h"
#include "core/CRootViewController.h"
#include "platform/CLocationManager.h"
#include "platform/CReachability.h"
#include "platform/CUserDefaults.h"
#include "screens/ToolCatalog.h"
#include "support/TempHome.h"

#include <QFile>
#include <QUrlQuery>
#include <algorithm>
#include <set>

namespace {

// A screen of one menu row; a host tool's reads out a run, like the real one.
class FakeScreen : public CViewController
{
public:
    explicit FakeScreen(uint64_t feature) : feature(feature) {}
    QString screenName() const override { return QStringLiteral("Fake%1").arg(feature); }
    bool opensInDetailArea() const override
    {
        return std::ranges::any_of(ToolCatalog::tools(),
                                   [this](const ToolDescriptor &tool) { return toolFeature(tool.taskType) == feature; });
    }
    uint64_t feature;
};

// Recording fakes of the menu's UI roles.
class RecordingUI : public CListUI, public CNavigationUI, public CActionSheetUI, public CExternalUI
{
public:
    void reloadData() override { ++reloads; }
    void reloadRow(int row) override { redrawnRows.push_back(row); }
    void pushViewController(const std::shared_ptr<CViewController> &screen) override { pushed.push_back(screen); }
    void popViewController() override {}
    void detailViewShowViewController(const std::shared_ptr<CViewController> &screen) override
    {
        detail.push_back(screen);
    }
    void presentActionSheet(const CActionSheet &sheet) override { this->sheet = sheet; }
    void dismissActionSheet() override { sheet.reset(); }
    bool openURL(const QUrl &url) override
    {
        opened.push_back(url);
        return canOpen;
    }

    int reloads = 0;
    std::vector<int> redrawnRows;
    std::vector<std::shared_ptr<CViewController>> pushed, detail;
    std::optional<CActionSheet> sheet;
    std::vector<QUrl> opened;
    bool canOpen = true;
};

class MenuTest : public TempHomeTest
{
protected:
    void build(bool tablet, std::set<uint64_t> available)
    {
        menu = std::make_unique<CRootViewController>(&delegate, tablet);
        menu->setUI(&ui, &ui, &ui, &ui);
        // The app's rows, with fakes for the screens available and none for the rest.
        std::vector<CRootViewController::Feature> features = ToolCatalog::menuFeatures();
        for (CRootViewController::Feature &feature : features) {
            feature.make = nullptr;
            if (available.count(feature.type))
                feature.make = [type = feature.type] { return std::make_shared<FakeScreen>(type); };
        }
        menu->setFeatures(std::move(features));
        menu->viewDidLoad();
    }
    int markedRows() const
    {
        return int(std::count_if(menu->featureArray.begin(), menu->featureArray.end(),
                                 [](const auto &row) { return row->isCurrentItem; }));
    }

    CAppDelegate delegate;
    RecordingUI ui;
    std::unique_ptr<CRootViewController> menu;
};

} // namespace

TEST_F(MenuTest, NineRowsInOrder)
{
    build(false, {});
    ASSERT_EQ(menu->featureArray.size(), 9u);
    const uint64_t types[] = {1, 2, 4, 8, 16, 32, FeatureTypeLanScan, FeatureTypeServerList, FeatureTypeRecentTask};
    const char *const titles[] = {"Ping",           "Traceroute", "DNS Lookup", "Port Scan",   "Whois",
                                  "Server Monitor", "LAN Scan",   "Servers",    "Recent Tasks"};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(menu->featureArray[i]->featureType, types[i]);
        EXPECT_EQ(menu->featureArray[i]->itemTitle, titles[i]);
        EXPECT_FALSE(menu->iconForFeature(types[i]).isEmpty());
    }
    EXPECT_TRUE(menu->iconForFeature(512).isEmpty());
    EXPECT_EQ(ui.reloads, 1);
    menu->reloadFeatures();
    EXPECT_EQ(menu->featureArray.size(), 9u);
}

TEST_F(MenuTest, ChoosingARowTwiceOpensAFreshScreen)
{
    build(false, {toolFeature(TaskTypePing)});
    menu->didSelectRowAtIndex(0);
    menu->didSelectRowAtIndex(0);
    ASSERT_EQ(ui.pushed.size(), 2u);
    EXPECT_NE(ui.pushed[0], ui.pushed[1]);
    EXPECT_EQ(menu->heldScreen(toolFeature(TaskTypePing)), ui.pushed[1]);
    EXPECT_TRUE(menu->featureArray[0]->isCurrentItem);
    EXPECT_EQ(markedRows(), 1);
}

TEST_F(MenuTest, UnavailableRowIsMarkedButOpensNothing)
{
    build(false, {toolFeature(TaskTypePing)});
    EXPECT_TRUE(menu->canOpenFeature(toolFeature(TaskTypePing)));
    EXPECT_FALSE(menu->canOpenFeature(FeatureTypeLanScan));
    menu->didSelectRowAtIndex(0);
    menu->didSelectRowAtIndex(6);   // LAN scan
    EXPECT_EQ(ui.pushed.size(), 1u);
    EXPECT_TRUE(menu->featureArray[6]->isCurrentItem);
    EXPECT_EQ(markedRows(), 1);
    // The old mark and the new one were both redrawn.
    EXPECT_EQ(ui.redrawnRows, (std::vector<int>{0, 0, 6}));
    menu->didSelectRowAtIndex(9);
    menu->didSelectRowAtIndex(-1);
    EXPECT_TRUE(menu->featureArray[6]->isCurrentItem);
}

TEST_F(MenuTest, TabletShowsToolsInTheDetailAreaAndListsInTheMenuStack)
{
    build(true, {toolFeature(TaskTypePing), toolFeature(TaskTypeServerMonitor), FeatureTypeServerList});
    menu->didSelectRowAtIndex(0);
    menu->didSelectRowAtIndex(5);
    menu->didSelectRowAtIndex(7);
    EXPECT_EQ(ui.detail.size(), 2u);
    ASSERT_EQ(ui.pushed.size(), 1u);
    EXPECT_EQ(ui.pushed[0]->screenName(), QStringLiteral("Fake%1").arg(FeatureTypeServerList));
}

TEST_F(MenuTest, RecommendByMailOrStore)
{
    build(false, {});
    menu->recommendButtonClick();
    ASSERT_TRUE(ui.sheet);
    EXPECT_EQ(ui.sheet->title, LocalizedStrings::text("Recommend_Title_Key"));
    EXPECT_EQ(ui.sheet->otherButtonTitles.size(), 2);

    ui.sheet->handler(1);
    ASSERT_EQ(ui.opened.size(), 1u);
    const QUrl mail = ui.opened[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), LocalizedStrings::text("Recommend_Title_Key"));
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded).contains(CUserDefaults::storePageURL()));

    ui.sheet->handler(2);
    EXPECT_EQ(ui.opened.back(), QUrl(CUserDefaults::storePageURL()));

    // The store page is a setting.
    CUserDefaults::setValue("links/store_page_url", "https://example.net/app");
    ui.sheet->handler(2);
    EXPECT_EQ(ui.opened.back(), QUrl("https://example.net/app"));
}

TEST_F(MenuTest, MailThatCannotBeSentQueuesAnInfoAlert)
{
    struct Presenter : CAlertPresenter
    {
        void presentAlert(CAlertView *alert) override { shown = alert; }
        void dismissAlert(CAlertView *) override { shown = nullptr; }
        CAlertView *shown = nullptr;
    } presenter;
    CAlertView::setPresenter(&presenter);
    build(false, {});
    ui.canOpen = false;
    menu->recommendButtonClick();
    ui.sheet->handler(1);
    ASSERT_TRUE(presenter.shown);
    EXPECT_EQ(presenter.shown->title, LocalizedStrings::text("Alert_Title_Info_Key"));
    EXPECT_EQ(presenter.shown->message, LocalizedStrings::text("Alert_Configure_Email_Key"));
    presenter.shown->pressButton(0);
    CAlertView::setPresenter(nullptr);
}

TEST_F(MenuTest, GoingToTheBackgroundCancelsTheSheet)
{
    build(false, {});
    menu->recommendButtonClick();
    ASSERT_TRUE(ui.sheet);
    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(ui.sheet);
    EXPECT_TRUE(ui.opened.empty());   // cancelled, nothing chosen
    delegate.applicationDidEnterBackground();   // nothing left to dismiss
}

TEST(AppDelegate, ReachabilityAndPermissionFlags)
{
    CAppDelegate delegate;
    EXPECT_TRUE(CAppDelegate::isReachable());
    delegate.reachabilityChanged(CReachability::NotReachable);
    EXPECT_FALSE(CAppDelegate::isReachable());
    delegate.reachabilityChanged(CReachability::Reachable);
    EXPECT_TRUE(CAppDelegate::isReachable());

    EXPECT_FALSE(delegate.isLocationEnabled());
    const std::pair<int, bool> cases[] = {
        {CLocationManager::AuthorizedAlways, true},  {CLocationManager::Denied, false},
        {CLocationManager::AuthorizedWhenInUse, true}, {CLocationManager::Restricted, false},
        {CLocationManager::NotDetermined, false},
    };
    for (auto [status, enabled] : cases) {
        delegate.locationManagerDidChangeAuthorization(status);
        EXPECT_EQ(delegate.isLocationEnabled(), enabled) << status;
    }
}

TEST_F(MenuTest, StartUpWithoutAWindow)
{
    CAppDelegate launched;
    launched.didFinishLaunching(nullptr);
    EXPECT_TRUE(CAppDelegate::isReachable());
    EXPECT_TRUE(QFile::exists(home() + "/Documents/ostrel.db"));
    // Linux grants the permission once asked.
    EXPECT_TRUE(waitFor([&] { return launched.isLocationEnabled(); }));
}
