// The shared tool-session logic, driven through a small tool whose "engine" is a thread
// that emits the lines it is given; the store, the log files and the alert queue are real.
#include "Common/AppPaths.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CDatabaseWrapper.h"
#include "screens/CToolViewController.h"
#include "support/EchoTool.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingSessionUI.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// The process's local time zone set for the life of the object.
class LocalTimeZone
{
public:
    explicit LocalTimeZone(const char *zone) : m_saved(qgetenv("TZ")) { qputenv("TZ", zone); }
    ~LocalTimeZone()
    {
        if (m_saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_saved);
    }

private:
    QByteArray m_saved;
};

class ToolSessionTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        CDatabaseWrapper::initAppVersion("1", "1");
        CAlertView::setPresenter(&alerts);
        tool.setUI(&ui);
        tool.setRunEndHandler([this] { ++runEnds; });
    }
    void TearDown() override
    {
        CAlertView::setPresenter(nullptr);
        TempHomeTest::TearDown();
    }
    void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

    RecordingAlerts alerts;
    RecordingSessionUI ui;
    EchoTool tool;
    int runEnds = 0;
};

} // namespace

TEST_F(ToolSessionTest, BlankHostWarnsAndStoresNothing)
{
    tool.viewDidLoad();
    ui.host = " \t ";
    tool.doneButtonClick();
    settle();
    EXPECT_EQ(alerts.messages, QStringList{LocalizedStrings::text("PingView_Alert_Empty_Host_IP_Key")});
    EXPECT_TRUE(CDatabaseWrapper::taskItemList()->empty());
    EXPECT_TRUE(tool.startedWith.isEmpty());
}

TEST_F(ToolSessionTest, NewRunsMakeTasksAndLogsInOrder)
{
    // Five and a half hours east of UTC, so that local time cannot pass for UTC.
    const LocalTimeZone zone("XST-05:30");
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 19800);
    tool.viewDidLoad();
    ui.host = "  127.0.0.1 ";
    const QDateTime startedUtc = QDateTime::currentDateTimeUtc();
    tool.doneButtonClick();
    EXPECT_EQ(ui.startStop, LocalizedStrings::text("NavBar_Stop_Key"));
    EXPECT_FALSE(ui.hostEnabled);
    settle();
    tool.doneButtonClick();   // Stop
    settle();
    EXPECT_EQ(tool.startedWith, QStringList{"127.0.0.1"});   // trimmed for the engine…
    auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->strTaskURL, "  127.0.0.1 ");          // …stored as typed
    EXPECT_EQ(tasks[0]->nTaskStatus, TaskStatusIdle);         // the run has ended: the row says so
    EXPECT_EQ(ui.transcript, "one\ntwo\nstats");   // joined as in the log
    const QByteArray log = readFile(tool.taskItem->logfilePath());
    EXPECT_TRUE(log.startsWith(LocalizedStrings::text("Log_Header").toUtf8() + "\n\n"));
    EXPECT_TRUE(log.endsWith("\n\none\ntwo\nstats")) << log.toStdString();
    // The header's date is the start in UTC, whatever the local time zone.
    const QRegularExpressionMatch date =
        QRegularExpression(" (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) \\+0000\n\n").match(QString::fromUtf8(log));
    ASSERT_TRUE(date.hasMatch()) << log.toStdString();
    QDateTime logged = QDateTime::fromString(date.captured(1), "yyyy-MM-dd HH:mm:ss");
    logged.setTimeZone(QTimeZone::utc());
    EXPECT_LE(std::abs(logged.secsTo(startedUtc)), 5) << date.captured(1).toStdString();
    EXPECT_TRUE(ui.exportVisible);
    EXPECT_EQ(runEnds, 1);

    tool.doneButtonClick();
    settle();
    tool.doneButtonClick();
    settle();
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 2u);
    EXPECT_NE(tool.taskItem->strTaskUUID, tasks[0]->strTaskUUID);
    EXPECT_EQ(runEnds, 2);
}

TEST_F(ToolSessionTest, StoredTaskShowsItsLogOrRunsAtOnce)
{
    // Stored a day ago, so that the rerun's date is later without waiting.
    auto task = CDatabaseWrapper::insertTaskItemWithURL("10.0.0.9", "", TaskTypePing, 0,
                                                        QDateTime::currentDateTime().addDays(-1));
    task->writeLogFile(QByteArray("old text"));
    const QDateTime before = task->pTaskDateTime;

    tool.setViewControlType(CToolViewController::StoredTask);
    tool.setTaskItem(task);
    tool.viewDidLoad();
    EXPECT_EQ(ui.host, "10.0.0.9");
    EXPECT_FALSE(ui.addToServerVisible);
    tool.viewDidAppear();
    settle();
    EXPECT_EQ(ui.transcript, LocalizedStrings::text("Log_Header") + "old text");
    EXPECT_TRUE(tool.startedWith.isEmpty());

    // A rerun appends to the same log without a header; the table keeps status 0.
    tool.doneButtonClick();
    settle();
    tool.viewWillDisappear();
    settle();
    const auto stored = CDatabaseWrapper::taskItemList()->front();
    EXPECT_EQ(stored->nTaskStatus, TaskStatusIdle);
    EXPECT_GT(stored->pTaskDateTime, before);
    EXPECT_EQ(readFile(task->logfilePath()), LocalizedStrings::text("Log_Header").toUtf8() + "old textone\ntwo\nstats");
    EXPECT_TRUE(ui.hostEnabled);   // the run is over: a host can be typed again

    // Another host typed there is a task of its own; the reopened one keeps its log.
    const QByteArray rerunLog = readFile(task->logfilePath());
    ui.host = "10.0.0.7";
    tool.doneButtonClick();
    settle();
    tool.viewWillDisappear();
    settle();
    EXPECT_EQ(tool.startedWith.last(), "10.0.0.7");
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 2u);
    EXPECT_EQ(readFile(task->logfilePath()), rerunLog);

    EchoTool fresh;
    RecordingSessionUI freshUI;
    auto noLog = CDatabaseWrapper::insertTaskItemWithURL("10.0.0.8", "", TaskTypePing, 0, {});
    fresh.setUI(&freshUI);
    fresh.setViewControlType(CToolViewController::StoredTask);
    fresh.setTaskItem(noLog);
    fresh.viewDidLoad();
    fresh.viewDidAppear();
    EXPECT_EQ(fresh.startedWith, QStringList{"10.0.0.8"});
}

TEST_F(ToolSessionTest, ScrollRuleAndStaleLines)
{
    tool.viewDidLoad();
    ui.host = "h";
    tool.lines = {"a", "b", "c"};
    // The view is 400 points high; the first line of a run sets the text, and each
    // further line scrolls only when the reader is within 50 points of the end and not
    // dragging.
    const struct
    {
        double content, offset;
        bool dragging;
        int scrolls;
    } cases[] = {{400, 0, false, 2}, {1000, 549, false, 0}, {1000, 551, true, 0}, {1000, 551, false, 2}};
    for (const auto &c : cases) {
        ui.content = c.content;
        ui.offset = c.offset;
        ui.dragging = c.dragging;
        const int before = ui.scrolls;
        tool.doneButtonClick();
        ASSERT_TRUE(waitFor([&] { return ui.transcript.endsWith("c"); }));
        EXPECT_EQ(ui.scrolls - before, c.scrolls) << c.offset << (c.dragging ? " dragging" : "");
        tool.doneButtonClick();
        settle();
    }
    ui.dragging = false;

    // Lines of a stopped run that arrive after a new start are dropped.
    tool.lines = {"old"};
    tool.doneButtonClick();
    tool.doneButtonClick();   // stop: "old" and "stats" still queued
    tool.lines = {"new"};
    tool.doneButtonClick();   // a new run starts before they arrive
    ASSERT_TRUE(waitFor([&] { return ui.transcript == "new"; }));
    settle();
    EXPECT_EQ(ui.transcript, "new");
    EXPECT_FALSE(readFile(tool.taskItem->logfilePath()).contains("old"));
}

TEST_F(ToolSessionTest, OpeningAndLeavingNeverReachesTheRunEnd)
{
    tool.viewDidLoad();
    tool.viewDidAppear();
    tool.viewWillDisappear();
    tool.applicationDidEnterBackground();
    EXPECT_EQ(runEnds, 0);

    ui.host = "h";
    tool.doneButtonClick();
    tool.backButtonClick();
    EXPECT_TRUE(ui.closed);
    settle();
    EXPECT_TRUE(ui.transcript.endsWith("stats"));
    tool.emailBtnClicked();
    EXPECT_EQ(ui.shared, tool.taskItem->logfilePath());
}

TEST_F(ToolSessionTest, FailedSavesAreSaidAndAnUnstoredRunWritesNoLog)
{
    tool.viewDidLoad();
    ui.host = "h";
    tool.doneButtonClick();
    settle();
    tool.doneButtonClick();
    settle();
    const std::shared_ptr<CTaskItem> first = tool.taskItem;
    const QByteArray firstLog = readFile(first->logfilePath());
    const QString errorTitle = LocalizedStrings::text("Alert_Title_Error_Key");

    // A store that is no database: the run is shown, the error said, nothing logged.
    {
        QFile database(CDatabaseWrapper::databasePath());
        ASSERT_TRUE(database.open(QIODevice::WriteOnly));
        database.write(QByteArray(4096, '\x5a'));
    }
    tool.doneButtonClick();
    settle();
    tool.doneButtonClick();
    settle();
    EXPECT_EQ(alerts.titles, QStringList{errorTitle});
    EXPECT_EQ(alerts.messages, QStringList{LocalizedStrings::format("Alert_Save_Failed_Key", CDatabaseWrapper::databasePath())});
    EXPECT_EQ(ui.transcript, "one\ntwo\nstats");   // joined as in the log
    EXPECT_EQ(tool.taskItem, first);
    EXPECT_EQ(readFile(first->logfilePath()), firstLog);
    EXPECT_EQ(QDir(AppPaths::documentsFolder() + "/.log").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{first->strTaskUUID});

    // A log that cannot be written: said once, the run goes on on screen.
    EchoTool rerun;
    RecordingSessionUI rerunUI;
    rerun.setUI(&rerunUI);
    rerun.setViewControlType(CToolViewController::StoredTask);
    rerun.setTaskItem(first);
    rerun.viewDidLoad();
    const QString logPath = first->logfilePath();
    ASSERT_TRUE(QFile::remove(logPath));
    ASSERT_TRUE(QDir().mkpath(logPath));
    rerun.doneButtonClick();
    settle();
    rerun.doneButtonClick();
    settle();
    EXPECT_EQ(rerunUI.transcript, "one\ntwo\nstats");
    ASSERT_EQ(alerts.messages.size(), 3);   // the update of the stored task failed too
    EXPECT_EQ(alerts.messages.last(), LocalizedStrings::format("Alert_Save_Failed_Key", logPath));
}
