// The real app, started offscreen in this process with a fresh home: its window, menu,
// pages, sheets and alerts, touched the way a user would.
#include "adapters/QmlAlertPresenter.h"
#include "adapters/QmlScreenshot.h"
#include "core/CAlertViewManager.h"
#include "core/CRootViewController.h"
#include "support/ShellTest.h"


TEST_F(ShellTest, PhoneMenuShowsNineRowsAndOpensPages)
{
    start(QmlAppShell::Layout::Phone);
    QQuickItem *list = item("toolMenuList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 9);
    EXPECT_LT(window->width(), QmlAppShell::kTabletMinimumWidth);

    // A chosen row is marked and its screen pushed; Back returns to the menu.
    tap(item("toolMenuRow7"));
    CRootViewController *menu = delegate.rootViewController();
    EXPECT_TRUE(menu->featureArray[7]->isCurrentItem);
    ASSERT_TRUE(settled("phoneStack"));
    EXPECT_EQ(item("phoneStack")->property("depth").toInt(), 2);
    tap(item("navLeftButton"));
    ASSERT_TRUE(settled("phoneStack"));
    EXPECT_EQ(item("phoneStack")->property("depth").toInt(), 1);

    // The title bar's right button opens the about page with the version.
    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("aboutVersion"); }));
    EXPECT_TRUE(item("aboutVersion")->property("text").toString().contains(shell->version()));
    EXPECT_EQ(item("phoneStack")->property("depth").toInt(), 2);
}

TEST_F(ShellTest, RecommendSheetAndQueuedAlertsAreModal)
{
    start(QmlAppShell::Layout::Phone);
    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return shell->alerts()->sheetVisible(); }));
    EXPECT_TRUE(visibleOnScreen("actionSheetLayer"));
    tap(item("sheetCancel"));
    EXPECT_FALSE(shell->alerts()->sheetVisible());

    CAlertViewManager::sharedInstance()->registration(
        std::make_unique<CAlertView>("First", "one", nullptr, "OK"));
    CAlertViewManager::sharedInstance()->registration(
        std::make_unique<CAlertView>("Second", "two", nullptr, "OK"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
    EXPECT_EQ(item("alertTitle")->property("text").toString(), "First");
    tap(item("alertButton0"));
    ASSERT_TRUE(waitFor([&] { return item("alertTitle")->property("text").toString() == "Second"; }));
    tap(item("alertButton0"));
    EXPECT_TRUE(waitFor([&] { return !visibleOnScreen("alertLayer"); }));
}

TEST_F(ShellTest, TabletFrameAndScreenshot)
{
    start(QmlAppShell::Layout::Tablet);
    EXPECT_GE(window->width(), QmlAppShell::kTabletMinimumWidth);
    EXPECT_TRUE(visibleOnScreen("tabletToolbar"));
    EXPECT_EQ(item("toolMenuList")->property("count").toInt(), 9);

    tap(item("toolbar_settings"));
    ASSERT_TRUE(waitFor([&] { return item("detailStack")->property("depth").toInt() == 1; }));
    tap(item("toolbar_menu"));
    EXPECT_TRUE(waitFor([&] { return item("detailStack")->property("depth").toInt() == 0; }));

    const QString file = home() + "/tablet.png";
    ASSERT_TRUE(QmlScreenshot::capture(window, file));
    const QImage shot(file);
    EXPECT_EQ(shot.width(), window->width() * window->devicePixelRatio());
    // The toolbar is dark, the menu's title bar light grey.
    EXPECT_LT(qGray(shot.pixel(10, shot.height() - 10)), 80);
    EXPECT_EQ(QColor(shot.pixel(250, 5)), QColor(240, 240, 240));
}
