// The recent task list through the real scene offscreen, in both layouts: opened from the
// menu, it lists the stored tasks; a ticked one goes after the confirmation; a task opens
// in its tool screen with its stored log. On a tablet, beside tasks of real runs: the list
// follows reruns and new runs, and removing the task on show empties the detail area.
#include "core/CDatabaseWrapper.h"
#include "support/IcmpAccess.h"
#include "support/ShellTest.h"

#include <QFileInfo>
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
    EXPECT_EQ(item("alertMessage")->property("text").toString(), "Delete 1 task and its log?");
    // Delete comes last, marked as destructive.
    EXPECT_EQ(item("alertButton1")->property("text").toString(), "Delete");
    EXPECT_EQ(item("alertButton1")->property("textColor").value<QColor>(), QColor("#C4261B"));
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

// The deletion question takes the keyboard on its default button (Cancel), Tab and
// Shift+Tab go round its buttons only, and once it is answered the keyboard is back on
// the list it was on.
TEST_P(RecentScreenGui, TheQuestionTakesTheKeyboardAndGivesItBack)
{
    start(GetParam());
    tap(item("toolMenuRow8"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("recentTaskPage"); }));
    ASSERT_TRUE(settled(GetParam() == QmlAppShell::Layout::Phone ? "phoneStack" : "menuStack"));
    tap(item("tickCircle0"));
    QQuickItem *list = itemIn("recentTaskPage", "tickedList");
    list->forceActiveFocus();
    QQuickItem *before = window->activeFocusItem();
    ASSERT_TRUE(before);

    press(Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
    EXPECT_EQ(window->activeFocusItem(), item("alertButton0"));
    const struct
    {
        Qt::Key key;
        const char *focused;
    } steps[] = {{Qt::Key_Tab, "alertButton1"}, {Qt::Key_Tab, "alertButton0"}, {Qt::Key_Backtab, "alertButton1"}};
    for (const auto &step : steps) {
        press(step.key, step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(window->activeFocusItem(), item(step.focused)) << step.focused;
    }

    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("alertLayer"); }));
    EXPECT_TRUE(visibleOnScreen("listRow1"));   // cancelled: both rows stay
    EXPECT_EQ(window->activeFocusItem(), before);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecentScreenGui,
                         ::testing::Values(QmlAppShell::Layout::Phone, QmlAppShell::Layout::Tablet),
                         [](const auto &info) {
                             return info.param == QmlAppShell::Layout::Phone ? "Phone" : "Tablet";
                         });

class RecentRunsGui : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!canOpenIcmpSocket(AF_INET))
            GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
    }
    // A first reply, then Stop, on the screen in the detail area.
    void pingOnce()
    {
        tap(item("startStopButton"));   // Start empties the transcript
        ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=0 ") && !transcript().contains("packet loss"); }));
        tap(item("startStopButton"));
        ASSERT_TRUE(waitFor([&] { return transcript().contains("packet loss"); }));
        // The end of a run may ask for a review: not now.
        if (visibleOnScreen("alertLayer"))
            tap(item("alertButton0"));
    }
    // The store keeps dates in whole seconds: a run in the next one is the newer.
    static void nextSecond()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(waitFor([&] { return QDateTime::currentSecsSinceEpoch() > now; }));
    }
    void pingFromMenu(const QString &host)
    {
        nextSecond();
        tap(item("toolMenuRow0"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("startStopButton") && transcript().isEmpty(); }));
        ASSERT_TRUE(settled("detailStack"));
        typeInto("hostField", host);
        pingOnce();
    }
    void openList()
    {
        tap(item("toolMenuRow8"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("listRow0"); }));
        ASSERT_TRUE(settled("menuStack"));
    }
    QString rowTitle(const char *row) const
    {
        QQuickItem *found = item(row);
        return found ? found->property("title").toString() : QString();
    }
};

// Beside the list, a rerun moves its task to the top at once; then the host can be typed
// again, and another host is a new task, listed at once.
TEST_F(RecentRunsGui, TabletListFollowsRerunsAndNewRuns)
{
    start(QmlAppShell::Layout::Tablet);
    ASSERT_NO_FATAL_FAILURE(pingFromMenu("127.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(pingFromMenu("127.0.0.2"));
    ASSERT_NO_FATAL_FAILURE(openList());
    EXPECT_EQ(rowTitle("listRow0"), "127.0.0.2");

    tap(item("listRow1"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("127.0.0.1 ping statistics"); }));
    nextSecond();
    ASSERT_NO_FATAL_FAILURE(pingOnce());
    EXPECT_EQ(rowTitle("listRow0"), "127.0.0.1");
    ASSERT_TRUE(item("hostField")->isEnabled());
    tap(item("hostField"));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    typeInto("hostField", "127.0.0.3");
    EXPECT_EQ(item("hostField")->property("text").toString(), "127.0.0.3");
    nextSecond();
    ASSERT_NO_FATAL_FAILURE(pingOnce());
    EXPECT_EQ(rowTitle("listRow0"), "127.0.0.3");
    EXPECT_EQ(rowTitle("listRow1"), "127.0.0.1");
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 3u);
}

// The task of the screen in the detail area, removed while it runs: the screen goes, and
// nothing of its run is written after.
TEST_F(RecentRunsGui, RemovingTheTaskOnShowEmptiesTheDetail)
{
    start(QmlAppShell::Layout::Tablet);
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("startStopButton"); }));
    ASSERT_TRUE(settled("detailStack"));
    typeInto("hostField", "127.0.0.1");
    tap(item("startStopButton"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=0 "); }));
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    const QString folder = QFileInfo(tasks[0]->logfilePath()).path();

    ASSERT_NO_FATAL_FAILURE(openList());
    tap(item("tickCircle0"));
    tap(itemIn("recentTaskPage", "listRemoveButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
    tap(item("alertButton1"));
    ASSERT_TRUE(waitFor([&] { return item("detailStack")->property("depth").toInt() == 0; }));
    QTest::qWait(200);   // lines the stopped run had queued
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(CDatabaseWrapper::taskItemList()->empty());
}

} // namespace
