// The recent task list through the real scene offscreen, in both layouts: opened from the
// menu, it lists the stored tasks; a ticked one goes after the confirmation; a task opens
// in its tool screen with its stored log.
#include "core/CDatabaseWrapper.h"
#include "support/ShellTest.h"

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
    EXPECT_EQ(item("alertMessage")->property("text").toString(), "Delete 1 task and its log?");
    // Delete comes last, marked as destructive.
    EXPECT_EQ(item("alertButton1")->property("text").toString(), "Delete");
    EXPECT_EQ(item("alertButton1")->property("textColor").value<QColor>(), QColor("#D92D20"));
    tap(item("alertButton1"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("listRow1"); }));
    EXPECT_EQ(rowTitle("listRow0"), "older.test");
    EXPECT_EQ(itemIn("recentTaskPage", "listSelectToggle")->property("text").toString(), "Select All");

    tap(item("listRow0"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("stored reply"); }));
    if (GetParam() == QmlAppShell::Layout::Tablet)
        EXPECT_TRUE(visibleOnScreen("recentTaskPage"));   // the list stays beside the detail area
}

// A row swiped to the left with the mouse offers Delete, and a click on it asks before
// the task goes.
TEST_P(RecentScreenGui, SwipedDeleteTakesAMouseClick)
{
    start(GetParam());
    tap(item("toolMenuRow8"));
    ASSERT_TRUE(settled(GetParam() == QmlAppShell::Layout::Phone ? "phoneStack" : "menuStack"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("listRow1"); }));
    QQuickItem *row = item("listRow0");
    const QPoint from = row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, from - QPoint(step * 20, 0));
        QTest::qWait(10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(200, 0));
    QObject *swipe = row->property("swipe").value<QObject *>();
    ASSERT_TRUE(swipe);
    ASSERT_TRUE(waitFor([&] { return swipe->property("complete").toBool(); }));

    tap(itemIn("listRow0", "swipeDelete"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
    tap(item("alertButton1"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("listRow1"); }));
    EXPECT_EQ(rowTitle("listRow0"), "older.test");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecentScreenGui,
                         ::testing::Values(QmlAppShell::Layout::Phone, QmlAppShell::Layout::Tablet),
                         [](const auto &info) {
                             return info.param == QmlAppShell::Layout::Phone ? "Phone" : "Tablet";
                         });

} // namespace
