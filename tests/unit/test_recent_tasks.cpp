// The recent task list against the real store and real log folders: order, the empty
// row, ticks and the select toggle, removal of ticked and swiped tasks with their logs,
// and opening a task in its tool screen.
#include "BenchHistory.h"
#include "Common/AppPaths.h"
#include "core/CAlertViewManager.h"
#include "core/CDatabaseWrapper.h"
#include "engines/CServerMonitor.h"
#include "platform/ui/CTickedListUI.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CRecentTaskViewController.h"
#include "screens/CServerMonitorViewController.h"
#include "screens/ToolCatalog.h"
#include "support/IcmpAccess.h"
#include "support/LocalNames.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingNavigation.h"
#include "support/RecordingPortScanUI.h"
#include "support/RecordingSessionUI.h"
#include "support/StoredLog.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <list>
#include <gtest/gtest.h>

namespace {

// The list and navigation roles, recording what the logic asked of them.
struct RecordingList : CTickedListUI, RecordingNavigation
{
    void reloadData() override { ++reloads; }
    void reloadRow(int row) override { redrawnRows.push_back(row); }
    void setSelectToggleUnselects(bool value) override { unselects = value; }
    void deleteRow(int row, bool animated) override { deleted.push_back({row, animated}); }
    void showProgress(const QString &text) override { progress << text; }
    void hideProgress() override { progress << QString(); }
    // Steps wait for the test, as for a drawn frame, when deferSteps is set.
    void whenProgressShown(std::function<void()> step) override
    {
        if (deferSteps)
            stepsBehindOverlay.push_back(std::move(step));
        else
            step();
    }
    bool deferSteps = false;
    std::vector<std::function<void()>> stepsBehindOverlay;
    int reloads = 0;
    std::vector<int> redrawnRows;
    bool unselects = false;
    std::vector<std::pair<int, bool>> deleted;
    QStringList progress;
};

class RecentTasks : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(CDatabaseWrapper::initAppVersion());
        CAlertView::setPresenter(&alerts);
        screen = std::make_shared<CRecentTaskViewController>();
        screen->setUI(&list, &list);
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        CAlertView::setPresenter(nullptr);
        TempHomeTest::TearDown();
    }

    // A stored task of type at minutes past noon, with a log holding its host when
    // withLog.
    std::shared_ptr<CTaskItem> store(const QString &host, int minute, bool withLog = true,
                                     int32_t type = TaskTypePing, const QString &uuid = {})
    {
        auto task = uuid.isEmpty() ? std::make_shared<CTaskItem>() : std::make_shared<CTaskItem>(uuid);
        task->strTaskURL = host;
        task->strTaskPort = QStringLiteral("0");
        task->nTaskType = type;
        task->pTaskDateTime = QDateTime(QDate(2026, 3, 1), QTime(12, minute));
        if (withLog)
            task->makeLogFileName();
        EXPECT_TRUE(CDatabaseWrapper::insertTaskItem(*task));
        if (withLog && CTaskItem::isUuidText(task->strTaskUUID))
            task->writeLogFile(host.toUtf8());
        return task;
    }
    QStringList hosts() const
    {
        QStringList shown;
        for (const auto &task : screen->taskArray)
            shown << task->strTaskURL;
        return shown;
    }
    static QStringList storedHosts()
    {
        QStringList stored;
        for (const auto &task : CDatabaseWrapper::taskItemList().value_or(TaskList{}))
            stored << task->strTaskURL;
        stored.sort();
        return stored;
    }
    static QString logFolder(const CTaskItem &task)
    {
        return AppPaths::documentsFolder() + QStringLiteral("/.log/") + task.strTaskUUID;
    }
    // Does what queues an alert, which is then answered with button index.
    void answering(int index, const std::function<void()> &act)
    {
        alerts.answer = index;
        act();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void removeTicked(int answer)
    {
        answering(answer, [&] { screen->didItemClicked(CTickedListViewController::kItemTagRemove); });
    }
    void swipe(int row, int answer)
    {
        answering(answer, [&] { screen->commitDeleteAtIndex(row); });
    }
    // A log as the task wrote it: after the header every log starts with.
    static QByteArray logText(const QByteArray &text) { return CTaskItem::logHeaderText() + text; }

    RecordingAlerts alerts;
    // A tool screen's view: the lines a stopped run still posts arrive as late as the
    // tear-down, so it lives as long as the screens in list do.
    RecordingSessionUI toolUI;
    RecordingList list;
    std::shared_ptr<CRecentTaskViewController> screen;
};

TEST_F(RecentTasks, EmptyHistoryShowsOnlyTheEmptyRowWhichDoesNothing)
{
    screen->viewDidAppear();
    EXPECT_EQ(screen->itemCount(), 0);
    EXPECT_EQ(screen->emptyRowText(), "No recent tasks");
    screen->didSelectRowAtIndex(0);
    screen->commitDeleteAtIndex(0);
    screen->cellSelected(0);
    screen->didItemClicked(CTickedListViewController::kItemTagSelectToggle);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.pushed.empty());
    EXPECT_TRUE(alerts.tags.isEmpty());
    EXPECT_FALSE(list.unselects);
}

TEST_F(RecentTasks, NewestFirstWithTypeTextsAndDisplayDates)
{
    store("a.test", 5);
    store("c.test", 30, true, TaskTypeDNSLookup);
    store("b.test", 10, true, TaskTypeServerMonitor);
    screen->viewDidAppear();
    EXPECT_EQ(hosts(), QStringList({"c.test", "b.test", "a.test"}));
    const TickedRow row = screen->rowAt(0);
    EXPECT_EQ(row.title, "c.test");
    EXPECT_EQ(row.detail, "Mar 01, 2026 12:30 PM");
    EXPECT_EQ(row.note, "DNS Lookup");
    EXPECT_FALSE(row.ticked);
}

TEST_F(RecentTasks, TickAndSelectToggleBothWays)
{
    for (int minute : {1, 2, 3})
        store(QStringLiteral("h%1.test").arg(minute), minute);
    screen->viewDidAppear();
    const auto ticks = [&] {
        QList<bool> ticked;
        for (int row = 0; row < screen->itemCount(); ++row)
            ticked << screen->rowAt(row).ticked;
        return ticked;
    };
    const struct
    {
        const char *step;
        std::function<void()> act;
        QList<bool> ticked;
        bool unselects;
    } steps[] = {
        {"tick the second", [&] { screen->cellSelected(1); }, {false, true, false}, true},
        {"toggle with one ticked unticks all", [&] { screen->didItemClicked(1); }, {false, false, false}, false},
        {"toggle with none ticked ticks all", [&] { screen->didItemClicked(1); }, {true, true, true}, true},
        {"untick one", [&] { screen->cellSelected(0); }, {false, true, true}, true},
        {"untick the rest", [&] { screen->cellSelected(1); screen->cellSelected(2); }, {false, false, false}, false},
    };
    for (const auto &step : steps) {
        step.act();
        EXPECT_EQ(ticks(), step.ticked) << step.step;
        EXPECT_EQ(list.unselects, step.unselects) << step.step;
    }
    // Ticks do not outlive the screen: the list is read again on the next appearance.
    screen->didItemClicked(1);
    screen->viewDidAppear();
    EXPECT_EQ(ticks(), QList<bool>({false, false, false}));
    EXPECT_FALSE(list.unselects);
}

TEST_F(RecentTasks, RemoveWithNothingTickedOnlyTellsSo)
{
    store("a.test", 1);
    screen->viewDidAppear();
    removeTicked(0);
    EXPECT_EQ(alerts.tags, QList<int>({CRecentTaskViewController::kAlertTagNothingTicked}));
    EXPECT_EQ(alerts.messages, QStringList({"Please select at least one task to delete."}));
    EXPECT_EQ(storedHosts(), QStringList({"a.test"}));
}

TEST_F(RecentTasks, RemovingTickedTasksTakesTheirLogsAndLeavesTheOthers)
{
    const auto kept = store("kept.test", 1);
    const auto gone1 = store("gone1.test", 2);
    const auto gone2 = store("gone2.test", 3, false);
    const auto keptToo = store("kept2.test", 4);
    screen->viewDidAppear();
    screen->cellSelected(1);   // gone2 (newest first: kept2, gone2, gone1, kept)
    screen->cellSelected(2);   // gone1

    // No: nothing happens.
    removeTicked(0);
    EXPECT_EQ(storedHosts().size(), 4);

    list.progress.clear();
    removeTicked(1);
    EXPECT_EQ(alerts.tags.last(), CRecentTaskViewController::kAlertTagRemoveTicked);
    EXPECT_EQ(alerts.messages.last(), "Delete 2 tasks and their logs?");
    EXPECT_EQ(storedHosts(), QStringList({"kept.test", "kept2.test"}));
    EXPECT_EQ(hosts(), QStringList({"kept2.test", "kept.test"}));
    EXPECT_FALSE(QDir(logFolder(*gone1)).exists());
    EXPECT_FALSE(QDir(logFolder(*gone2)).exists());
    EXPECT_EQ(readFile(storedLogPath(*kept)), logText("kept.test"));
    EXPECT_EQ(readFile(storedLogPath(*keptToo)), logText("kept2.test"));
    EXPECT_EQ(list.progress, QStringList({"Please wait…", QString()}));
    EXPECT_FALSE(list.unselects);
}

// Reading the list and removing the ticked tasks wait until the progress overlay is up and
// take it down when done; the list is redrawn after that.
TEST_F(RecentTasks, LoadingAndRemovingRunBehindTheOverlay)
{
    store("a.test", 1);
    store("b.test", 2);
    list.deferSteps = true;
    const struct
    {
        const char *name;
        std::function<void()> act;
        QStringList listedBefore, listedAfter, storedAfter;
    } cases[] = {
        {"appearing", [&] { screen->viewDidAppear(); }, {}, {"b.test", "a.test"}, {"a.test", "b.test"}},
        {"removing the ticked", [&] { screen->cellSelected(0); removeTicked(1); },
         {"b.test", "a.test"}, {"a.test"}, {"a.test"}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        list.progress.clear();
        entry.act();
        const int reloads = list.reloads;
        EXPECT_EQ(list.progress, QStringList{"Please wait…"});
        EXPECT_EQ(hosts(), entry.listedBefore);
        ASSERT_EQ(list.stepsBehindOverlay.size(), 1u);
        std::exchange(list.stepsBehindOverlay, {}).front()();
        EXPECT_EQ(list.progress, QStringList({"Please wait…", QString()}));
        EXPECT_EQ(hosts(), entry.listedAfter);
        EXPECT_EQ(storedHosts(), entry.storedAfter);
        EXPECT_GT(list.reloads, reloads);
        EXPECT_FALSE(list.unselects);
    }
}

// Rows whose folder is not the task's own: the row goes, nothing outside ".log" does.
TEST_F(RecentTasks, RemovalTouchesNothingOutsideTheLogFolder)
{
    const QString documents = AppPaths::documentsFolder();
    QDir().mkpath(documents + "/outside");
    const QString outsideLog = documents + "/outside/Ping_Log.txt";
    const QString target = documents + "/linked";
    QDir().mkpath(target);
    const QString linkedLog = target + "/Ping_Log.txt";
    for (const QString &path : {outsideLog, linkedLog}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // A stored UUID that climbs out of ".log", and a real one whose folder is a link.
    auto climbing = store("climbing.test", 1, false, TaskTypePing, QStringLiteral("../outside"));
    climbing->strLogFileName = QStringLiteral("Ping_Log.txt");
    ASSERT_TRUE(CDatabaseWrapper::updateTaskItemLogFileField(*climbing));
    auto linked = store("linked.test", 2, false);
    linked->strLogFileName = QStringLiteral("Ping_Log.txt");
    ASSERT_TRUE(CDatabaseWrapper::updateTaskItemLogFileField(*linked));
    QDir().mkpath(documents + "/.log");
    ASSERT_TRUE(QFile::link(target, logFolder(*linked)));
    store("other.test", 3);

    screen->viewDidAppear();
    screen->cellSelected(1);
    screen->cellSelected(2);
    removeTicked(1);
    EXPECT_EQ(storedHosts(), QStringList({"other.test"}));
    EXPECT_EQ(readFile(outsideLog), "keep");
    EXPECT_EQ(readFile(linkedLog), "keep");
    EXPECT_FALSE(QFileInfo(logFolder(*linked)).isSymLink());
}

TEST_F(RecentTasks, SwipeRemovesOneTaskAfterYes)
{
    const auto first = store("first.test", 1);
    const auto second = store("second.test", 2);
    screen->viewDidAppear();

    swipe(1, 1);   // first.test, the bottom row
    EXPECT_EQ(alerts.tags, QList<int>({CRecentTaskViewController::kAlertTagRemoveSwiped}));
    EXPECT_EQ(alerts.messages, QStringList({"Delete 1 task and its log?"}));
    EXPECT_EQ(storedHosts(), QStringList({"second.test"}));
    EXPECT_FALSE(QDir(logFolder(*first)).exists());
    ASSERT_EQ(list.deleted.size(), 1u);
    EXPECT_EQ(list.deleted.front(), std::make_pair(1, false));

    // The last task: the list is redrawn with its empty row.
    const int reloads = list.reloads;
    swipe(0, 1);
    EXPECT_TRUE(storedHosts().isEmpty());
    EXPECT_EQ(screen->itemCount(), 0);
    EXPECT_EQ(list.reloads, reloads + 1);
    EXPECT_EQ(list.deleted.size(), 1u);
}

TEST_F(RecentTasks, SwipedTaskNoLongerListedIsLeftAlone)
{
    store("a.test", 1);
    store("b.test", 2);
    screen->viewDidAppear();
    // The list is read again before the answer: the swiped record is not in it.
    answering(1, [&] {
        screen->commitDeleteAtIndex(0);
        screen->loadData();
    });
    EXPECT_EQ(storedHosts(), QStringList({"a.test", "b.test"}));
}

TEST_F(RecentTasks, ThousandTickedTasksGoTogetherAndTheOthersStay)
{
    fillHistory(1000);
    const auto kept = store("kept.test", 59);
    screen->viewDidAppear();
    screen->didItemClicked(CTickedListViewController::kItemTagSelectToggle);
    for (int row = 0; row < screen->itemCount(); ++row) {
        if (screen->rowAt(row).title == "kept.test")
            screen->cellSelected(row);
    }
    removeTicked(1);
    EXPECT_EQ(storedHosts(), QStringList({"kept.test"}));
    EXPECT_EQ(readFile(storedLogPath(*kept)), logText("kept.test"));
}

TEST_F(RecentTasks, PingTaskWithoutLogStartsAtOnceOnThePhoneStack)
{
    store("old.test", 1);
    store("127.0.0.1", 2, false);
    screen->viewDidAppear();
    screen->didSelectRowAtIndex(0);
    ASSERT_EQ(list.pushed.size(), 1u);
    EXPECT_TRUE(list.detail.empty());
    EXPECT_TRUE(screen->rowAt(0).current);
    EXPECT_EQ(screen->selectedCellIndexPath, 0);

    auto ping = std::dynamic_pointer_cast<CPingViewController>(list.pushed.front());
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->viewControlType, CToolViewController::StoredTask);
    EXPECT_EQ(ping->taskItem, screen->taskArray.front());
    ping->setUI(&toolUI);
    ping->viewDidLoad();
    ping->viewDidAppear();
    EXPECT_EQ(ping->runState(), CToolViewController::RunState::Running);
    ping->viewWillDisappear();

    // Opening another row moves the highlight.
    screen->didSelectRowAtIndex(1);
    EXPECT_FALSE(screen->rowAt(0).current);
    EXPECT_TRUE(screen->rowAt(1).current);
}

TEST_F(RecentTasks, MonitorTaskStopsRunningMonitorsAndOpensInTheTabletDetailArea)
{
    auto agent = std::make_shared<CServerMonitorAgent>();
    agent->serverURL = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    agent->monitorTimeInterval = 3600;
    CServerMonitor::runningMonitor()->addServerMonitorAgent(agent);
    ASSERT_EQ(CServerMonitor::runningMonitor()->serverAgentArr.size(), 1u);

    store("http://127.0.0.1:9/", 1, true, TaskTypeServerMonitor);
    list.tablet = true;
    screen->viewDidAppear();
    screen->didSelectRowAtIndex(0);
    EXPECT_TRUE(CServerMonitor::runningMonitor()->serverAgentArr.empty());
    ASSERT_EQ(list.detail.size(), 1u);
    EXPECT_TRUE(list.pushed.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<CServerMonitorViewController>(list.detail.front()));
    EXPECT_EQ(screen->toolViewControllers.at(TaskTypeServerMonitor), list.detail.front());

    // Back on a tablet empties the detail area.
    screen->viewWillDisappear();
    ASSERT_EQ(list.detail.size(), 2u);
    EXPECT_EQ(list.detail.back(), nullptr);
}

// A tool screen with recording views, driven as a user drives it.
struct DrivenTool
{
    explicit DrivenTool(std::shared_ptr<CViewController> screen)
        : tool(std::dynamic_pointer_cast<CToolViewController>(std::move(screen)))
    {
        tool->setUI(&ui);
        if (auto *portScan = dynamic_cast<CPortScanViewController *>(tool.get()))
            portScan->setPortScanUI(&ports);
    }
    bool running() const { return tool->taskItem->nTaskStatus == TaskStatusRunning; }

    RecordingSessionUI ui;
    RecordingPortScanUI ports;
    std::shared_ptr<CToolViewController> tool;
};

class RealRuns : public RecentTasks
{
protected:
    // Start, the first line, then Stop when the run has not ended by itself.
    static void runOnce(DrivenTool &driven)
    {
        driven.tool->doneButtonClick();
        EXPECT_TRUE(waitFor([&] { return !driven.ui.transcript.isEmpty() || !driven.running(); }, 20000));
        if (driven.running())
            driven.tool->doneButtonClick();
        EXPECT_TRUE(waitFor([&] { return !driven.running() && driven.tool->runState() == CToolViewController::RunState::Idle; }, 20000));
    }
};

// A task made by a real run is stored idle once the run ends, and opened from the list it
// runs again in place: the same row, its log appended.
TEST_F(RealRuns, TasksOfRealRunsRunAgainFromTheList)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    // Each screen keeps its views until the end: a stopped run's last lines may still come.
    std::list<DrivenTool> screens;
    const struct
    {
        int32_t type;
        QString host;
    } cases[] = {
        {TaskTypePing, "127.0.0.1"},
        {TaskTypeTraceRoute, "127.0.0.1"},
        {TaskTypeDNSLookup, kUnresolvable},
        {TaskTypePortScan, "127.0.0.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        if (c.type == TaskTypePing && !canOpenIcmpSocket(AF_INET))
            continue;
        QDir(AppPaths::documentsFolder()).removeRecursively();
        ASSERT_TRUE(CDatabaseWrapper::initAppVersion());
        DrivenTool &fresh = screens.emplace_back(ToolCatalog::toolOfTask(c.type)->makeScreen());
        fresh.tool->viewDidLoad();
        fresh.ui.host = c.host;
        fresh.ports.ports = QString::number(listener.serverPort());
        runOnce(fresh);
        const TaskList stored = *CDatabaseWrapper::taskItemList();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.front()->nTaskStatus, TaskStatusIdle);
        const QByteArray log = readFile(storedLogPath(*stored.front()));

        screen->viewDidAppear();
        screen->didSelectRowAtIndex(0);
        ASSERT_FALSE(list.pushed.empty());
        DrivenTool &reopened = screens.emplace_back(list.pushed.back());
        reopened.tool->viewDidLoad();
        reopened.tool->viewDidAppear();
        QCoreApplication::processEvents();
        runOnce(reopened);
        EXPECT_EQ(reopened.ui.transcript.isEmpty(), false);
        const TaskList again = *CDatabaseWrapper::taskItemList();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again.front()->nTaskID, stored.front()->nTaskID);
        EXPECT_EQ(again.front()->nTaskStatus, TaskStatusIdle);
        const QByteArray grown = readFile(storedLogPath(*again.front()));
        EXPECT_TRUE(grown.startsWith(log));
        EXPECT_GT(grown.size(), log.size());
    }
}

} // namespace
