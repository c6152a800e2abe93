// The recent task list through the real scene offscreen, in both layouts: opened from the
// menu, it lists the stored tasks; a ticked one goes after the confirmation; a task opens
// in its tool screen with its stored log.
#include "core/CDatabaseWrapper.h"
#include "support/ShellTest.h"

#include <functional>

namespace {

class RecentScreenGui : public ShellTest, public ::testing::WithParamInterface<QmlAppShell::Layout>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(CDatabaseWrapper::initAppVersion());
        store("older.test", 1, "PING older.test\nstored reply\n");
        store("newer.test", 2, "PING newer.test\n");
    }
    static void store(const QString &host, int minute, const QByteArray &log)
    {
        CTaskItem task;
        task.strTaskURL = host;
        task.strTaskPort = QStringLiteral("0");
        task.nTaskType = TaskTypePing;
        task.pTaskDateTime = QDateTime(QDate(2026, 3, 1), QTime(12, minute));
        task.makeLogFileName();
        ASSERT_TRUE(CDatabaseWrapper::insertTaskItem(task));
        task.writeLogFile(log);
    }
    QString rowTitle(const char *row) const
    {
        QQuickItem *found = item(row);
        return found ? found->property("title").toString() : QString();
    }
};

TEST_P(RecentScreenGui, ListsRemovesAfterConfirmationAndOpensATask)
{
    start(GetParam());
    tap(item("toolMenuRow8"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("recentTaskPage"); }));
    // The list is pushed on the menu's own stack in both layouts.
    ASSERT_TRUE(settled(GetParam() == QmlAppShell::Layout::Phone ? "phoneStack" : "menuStack"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("listRow1"); }));
    EXPECT_EQ(rowTitle("listRow0"), "newer.test");
    EXPECT_EQ(rowTitle("listRow1"), "older.test");

    tap(item("tickCircle0"));
    EXPECT_EQ(itemIn("recentTaskPage", "listSelectToggle")->property("text").toString(), "Deselect All");
    tap(itemIn("recentTaskPage", "listRemoveButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
    EXPECT_EQ(item("alertMessage")->property("text").toString(), "Delete the selected tasks?");
    tap(item("alertButton1"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("listRow1"); }));
    EXPECT_EQ(rowTitle("listRow0"), "older.test");
    EXPECT_EQ(itemIn("recentTaskPage", "listSelectToggle")->property("text").toString(), "Select All");

    tap(item("listRow0"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("stored reply"); }));
    if (GetParam() == QmlAppShell::Layout::Tablet)
        EXPECT_TRUE(visibleOnScreen("recentTaskPage"));   // the list stays beside the detail area
}

// The overlay is drawn before the list is read on opening and before the ticked tasks go,
// and it is gone when they are done.
TEST_P(RecentScreenGui, TheOverlayIsDrawnWhileTheListIsReadAndWhileTasksGo)
{
    start(GetParam());
    const auto overlay = [&]() -> QQuickItem * {
        QQuickItem *page = item("recentTaskPage");
        return page ? findItem(page, QLatin1String("listProgressOverlay"), false) : nullptr;
    };
    // Per frame drawn: whether it showed the overlay.
    QList<bool> overlayInFrame;
    QObject::connect(window, &QQuickWindow::frameSwapped, window,
                     [&] { overlayInFrame << (overlay() && overlay()->isVisible()); });
    const struct
    {
        const char *name;
        std::function<void()> act;
        std::function<bool()> done;
    } cases[] = {
        {"opening the list",
         [&] {
             tap(item("toolMenuRow8"));
             ASSERT_TRUE(waitFor([&] { return visibleOnScreen("recentTaskPage"); }));
             ASSERT_TRUE(settled(GetParam() == QmlAppShell::Layout::Phone ? "phoneStack" : "menuStack"));
         },
         [&] { return visibleOnScreen("listRow1"); }},
        {"removing a ticked task",
         [&] {
             tap(item("tickCircle0"));
             tap(itemIn("recentTaskPage", "listRemoveButton"));
             ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
             tap(item("alertButton1"));
         },
         [&] { return !visibleOnScreen("listRow1") && rowTitle("listRow0") == "older.test"; }},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        overlayInFrame.clear();
        entry.act();
        ASSERT_TRUE(waitFor([&] { return entry.done() && overlay() && !overlay()->isVisible(); }));
        EXPECT_TRUE(overlayInFrame.contains(true));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecentScreenGui,
                         ::testing::Values(QmlAppShell::Layout::Phone, QmlAppShell::Layout::Tablet),
                         [](const auto &info) {
                             return info.param == QmlAppShell::Layout::Phone ? "Phone" : "Tablet";
                         });

} // namespace
