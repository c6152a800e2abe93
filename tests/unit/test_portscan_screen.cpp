// The Port scan screen with its real probe against loopback: the walk, quick and full
// runs with their logs, the bad-input warnings, Stop, Close and leaving during a run,
// reopened and prepared tasks. The store, the log files and the alert queue are real.
#include "Common/LocalizedStrings.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "screens/CPortScanViewController.h"
#include "support/LocalNames.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingPortScanUI.h"
#include "support/RecordingSessionUI.h"
#include "support/TempHome.h"

#include <QTcpServer>
#include <QTest>

namespace {

QString text(const char *key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

class PortScanScreen : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        CDatabaseWrapper::initAppVersion("1", "1");
        CAlertView::setPresenter(&alerts);
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        open = listener.serverPort();
        load(screen, ui, portUI);
    }
    void TearDown() override
    {
        CAlertView::setPresenter(nullptr);
        TempHomeTest::TearDown();
    }
    void load(CPortScanViewController &scan, RecordingSessionUI &view, RecordingPortScanUI &ports)
    {
        scan.setUI(&view);
        scan.setPortScanUI(&ports);
        scan.setRunEndHandler([this] { ++runEnds; });
        scan.viewDidLoad();
    }
    // Presses Start with the given fields and waits for the scan to end.
    void scan(const QString &host, const QString &ports)
    {
        ui.host = host;
        portUI.ports = ports;
        screen.doneButtonClick();
        waitIdle(screen);
    }
    static void waitIdle(const CPortScanViewController &scan)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.isScanning(); }, 20000));
        QCoreApplication::processEvents();
    }
    // The ports probed, in order (the display's last text is the done or stopped text).
    QStringList probed() const
    {
        QStringList ports = portUI.shownPorts;
        ports.removeAll(text("NavBar_Done_Key"));
        ports.removeAll(text("PortScanView_Stopped_Key"));
        return ports;
    }
    QByteArray log() const { return readFile(screen.taskItem->logfilePath()); }
    // Acts as the user would once the display shows the port.
    void atPort(const char *port, std::function<void()> action)
    {
        portUI.onCurrentPort = [port, action](const QString &shown) {
            if (shown == QLatin1String(port))
                action();
        };
    }
    // A second screen opened on a task, as the recent task list or the tool picker does.
    void openOnTask(CPortScanViewController &scan, RecordingSessionUI &view, RecordingPortScanUI &ports,
                    std::shared_ptr<CTaskItem> task)
    {
        scan.setViewControlType(CToolViewController::StoredTask);
        scan.setTaskItem(std::move(task));
        load(scan, view, ports);
    }

    QTcpServer listener;
    quint16 open = 0;
    RecordingAlerts alerts;
    RecordingSessionUI ui;
    RecordingPortScanUI portUI;
    CPortScanViewController screen;
    int runEnds = 0;
};

TEST_F(PortScanScreen, WalkProbesEachPortOnceInListOrder)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"1-3", {"1", "2", "3"}},
        {"80,443", {"80", "443"}},
        {"80\xEF\xBC\x8C" "443,", {"80", "443"}},
        {"22,20-25", {"22", "20", "21", "23", "24", "25"}},
        {"80,70-90", {"80", "70", "71", "72", "73", "74", "75", "76", "77", "78", "79",
                      "81", "82", "83", "84", "85", "86", "87", "88", "89", "90"}},
        {"5-7,1-9", {"5", "6", "7", "1", "2", "3", "4", "8", "9"}},
        {"80,80", {"80"}},
    };
    for (const auto &[list, expected] : cases) {
        SCOPED_TRACE(list);
        portUI.shownPorts.clear();
        scan(QStringLiteral("127.0.0.1"), QString::fromUtf8(list));
        EXPECT_EQ(probed(), expected);
        EXPECT_EQ(screen.portTrackerArr.size(), size_t(expected.size()));
        EXPECT_EQ(portUI.shownPorts.last(), text("NavBar_Done_Key"));
    }
    EXPECT_TRUE(alerts.messages.isEmpty());
    EXPECT_EQ(runEnds, int(std::size(cases)));
}

TEST_F(PortScanScreen, QuickRunHasNoHeader)
{
    const QByteArray logHeader = CTaskItem::logHeaderText();
    scan(QStringLiteral("127.0.0.1"), QString::number(open));
    EXPECT_EQ(ui.transcript, QStringLiteral("\t%1\t\n\n\n").arg(open));
    EXPECT_EQ(log(), logHeader + QStringLiteral("\t%1\t\n\n\n").arg(open).toUtf8());

    listener.close();
    scan(QStringLiteral("127.0.0.1"), QString::number(open));
    const QString none = "\t\t" + text("PortScanView_Port_None_Key") + "\n\n";
    EXPECT_EQ(ui.transcript, none);
    EXPECT_EQ(log(), logHeader + none.toUtf8());
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->nTaskType, TaskTypePortScan);
    EXPECT_EQ(tasks[0]->strTaskPort, QString::number(open));
}

TEST_F(PortScanScreen, FullRunWritesHeaderThenOpenPortsThenReport)
{
    const QString ports = QStringLiteral("%1,1-2").arg(open);
    ui.host = QStringLiteral(" 127.0.0.1\t");
    portUI.ports = ports;
    screen.addServerListCheckBtnClicked();
    screen.doneButtonClick();
    EXPECT_FALSE(portUI.portEnabled);
    EXPECT_EQ(ui.startStop, text("NavBar_Stop_Key"));
    waitIdle(screen);
    EXPECT_TRUE(portUI.portEnabled);
    EXPECT_EQ(ui.startStop, text("NavBar_Start_Key"));
    EXPECT_FALSE(ui.indicator);
    EXPECT_TRUE(ui.exportVisible);

    EXPECT_EQ(ui.transcript, QStringLiteral("\t%1\t\n\n\n").arg(open));
    const QString header = QStringLiteral("%1: %2\n%3: %4\n%5 ")
                               .arg(text("PingView_Host_IP_Text_Key"), ui.host, text("PortScanView_Port_Range_Key2"),
                                    ports, text("PortScanView_Date_Key"));
    const QString logText = QString::fromUtf8(log());
    EXPECT_TRUE(logText.startsWith(text("Log_Header") + header)) << logText.toStdString();
    EXPECT_TRUE(logText.contains(QRegularExpression(QStringLiteral(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\+0000\n") + QRegularExpression::escape(text("PortScanView_Open_Port_Key"))
        + QStringLiteral("\n\n\t%1\t\n\n\n$").arg(open))));

    // The task and the saved server keep the texts as typed.
    EXPECT_EQ(screen.taskItem->strTaskURL, ui.host);
    EXPECT_EQ(screen.taskItem->strTaskPort, ports);
    const ServerMap servers = CDataSyncWrapper::getAllServers();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ((*servers.begin())->strServerPort, ports);
}

TEST_F(PortScanScreen, BadInputWarnsAndRecordsNothing)
{
    const char *const lists[] = {"3-1", "0-5", "80-80", "1-65536", "70000", " 80", "80, 443", ",80", "a", "1-2-3", " \t"};
    for (const char *list : lists)
        scan(QStringLiteral("127.0.0.1"), QString::fromLatin1(list));
    scan(QStringLiteral(" "), QStringLiteral("80"));
    scan(kUnresolvable, QStringLiteral("80"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.messages.size() == int(std::size(lists)) + 2; }, 2000));
    QStringList expected(std::size(lists), text("RecentTaskView_Port_Error_Key"));
    expected << text("RecentTaskView_HostIP_Error_Key") << text("RecentTaskView_HostIP_Error_Key");
    EXPECT_EQ(alerts.messages, expected);
    EXPECT_TRUE(CDatabaseWrapper::taskItemList()->empty());
    EXPECT_TRUE(portUI.shownPorts.isEmpty());
    EXPECT_EQ(runEnds, 0);
}

TEST_F(PortScanScreen, StopWaitsForTheProbeInFlightThenReports)
{
    atPort("100", [&] { screen.doneButtonClick(); });
    scan(QStringLiteral("127.0.0.1"), QStringLiteral("1-1024"));
    EXPECT_EQ(probed().size(), 100);
    ASSERT_EQ(screen.portTrackerArr.size(), 100u);
    EXPECT_EQ(screen.portTrackerArr.back().port, 100);
    EXPECT_EQ(portUI.progress, text("HUD_Cancel_Key"));
    EXPECT_FALSE(portUI.progressShown);
    EXPECT_EQ(portUI.shownPorts.last(), text("PortScanView_Stopped_Key"));
    EXPECT_TRUE(ui.transcript.endsWith("\t\tStopped after 100 of 1024 ports.\n\n")) << ui.transcript.toStdString();
    EXPECT_TRUE(portUI.openPorts.endsWith("(100 of 1024 ports scanned)")) << portUI.openPorts.toStdString();
    EXPECT_FALSE(ui.closed);
    EXPECT_EQ(runEnds, 1);
}

TEST_F(PortScanScreen, CloseAndLeavingEndWithoutReport)
{
    ui.tablet = true;
    // Close: one more outcome, no report, the screen closes itself.
    atPort("3", [&] { screen.backButtonClick(); });
    scan(QStringLiteral("127.0.0.1"), QStringLiteral("1-50"));
    EXPECT_EQ(screen.portTrackerArr.size(), 3u);
    EXPECT_TRUE(ui.closed);
    EXPECT_FALSE(ui.transcript.endsWith("\n\n"));
    EXPECT_FALSE(portUI.shownPorts.contains(text("NavBar_Done_Key")));

    // Leaving the screen: the same, but the screen does not close itself.
    ui.closed = false;
    atPort("5", [&] { screen.viewWillDisappear(); });
    scan(QStringLiteral("127.0.0.1"), QStringLiteral("1-50"));
    EXPECT_EQ(screen.portTrackerArr.size(), 5u);
    EXPECT_FALSE(ui.closed);
    EXPECT_TRUE(screen.disappearWhenCancel);
    EXPECT_EQ(runEnds, 2);
}

TEST_F(PortScanScreen, BackgroundDoesNotStopAScan)
{
    atPort("2", [&] { screen.applicationDidEnterBackground(); });
    scan(QStringLiteral("127.0.0.1"), QStringLiteral("1-20"));
    EXPECT_EQ(screen.portTrackerArr.size(), 20u);
    EXPECT_EQ(portUI.shownPorts.last(), text("NavBar_Done_Key"));
}

TEST_F(PortScanScreen, ReopenedTaskKeepsItsIdAndAppendsToItsLog)
{
    scan(QStringLiteral("127.0.0.1"), QString::number(open));
    const QByteArray first = log();
    const auto stored = CDatabaseWrapper::taskItemList()->front();

    RecordingSessionUI view;
    RecordingPortScanUI ports;
    CPortScanViewController reopened;
    openOnTask(reopened, view, ports, stored);
    EXPECT_EQ(view.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ports.ports, QString::number(open));
    EXPECT_FALSE(view.addToServerVisible);
    reopened.viewDidAppear();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.transcript, QString::fromUtf8(first));
    EXPECT_FALSE(reopened.isScanning());

    ports.ports = QStringLiteral("%1,1").arg(open);
    reopened.doneButtonClick();
    waitIdle(reopened);
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->nTaskID, stored->nTaskID);
    EXPECT_EQ(tasks[0]->strTaskPort, ports.ports);
    const QByteArray appended = readFile(stored->logfilePath());
    EXPECT_TRUE(appended.startsWith(first));
    EXPECT_TRUE(appended.endsWith(QStringLiteral("\t%1\t\n\n\n").arg(open).toUtf8()));
    EXPECT_TRUE(appended.mid(first.size()).startsWith(text("PingView_Host_IP_Text_Key").toUtf8()));
}

TEST_F(PortScanScreen, PreparedTaskStartsWhenShown)
{
    auto prepared = std::make_shared<CTaskItem>();
    prepared->updateTaskURL(QStringLiteral("127.0.0.1"));
    prepared->strTaskPort = QStringLiteral("1-3");
    prepared->nTaskType = TaskTypePortScan;

    RecordingSessionUI view;
    RecordingPortScanUI ports;
    CPortScanViewController picked;
    openOnTask(picked, view, ports, prepared);
    picked.viewDidAppear();
    EXPECT_TRUE(picked.isScanning());
    waitIdle(picked);
    EXPECT_EQ(ports.shownPorts, (QStringList{"1", "2", "3", text("NavBar_Done_Key")}));
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_NE(tasks[0]->nTaskID, 0);
    EXPECT_EQ(tasks[0]->strTaskPort, QStringLiteral("1-3"));
}

} // namespace
