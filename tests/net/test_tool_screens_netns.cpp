// The Traceroute, DNS lookup and Whois screens with their real engines, each test inside
// a network namespace of its own (loopback only), with recording fakes of the views.
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "platform/CUserDefaults.h"
#include "screens/CDNSLookupViewController.h"
#include "screens/CTraceRouteViewController.h"
#include "screens/CWhoisViewController.h"
#include "support/LoopbackTrace.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingSessionUI.h"
#include "support/StoredLog.h"
#include "support/TempHome.h"
#include "support/TestNamespace.h"
#include "support/WhoisServer.h"

#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace {

const std::vector<QByteArray> kRequests{"example.test\r\n"};

class RecordingWhoisUI : public CWhoisServerUI
{
public:
    QString serverText() const override { return server; }
    void setServerText(const QString &text) override { server = text; }
    void showServerList(const QStringList &servers) override { shown = servers; listShown = true; }
    void hideServerList() override { listShown = false; }
    bool isServerListShown() const override { return listShown; }
    void endEditing() override {}

    QString server;
    QStringList shown;
    bool listShown = false;
};

class ToolScreensNetns : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root";
        ns = std::make_unique<TestNamespace>(QStringLiteral("ostrel-scr-%1").arg(::getpid()));
        ASSERT_TRUE(ns->ok());
        CDatabaseWrapper::initAppVersion("1", "1");
        CAlertView::setPresenter(&alerts);
    }
    void TearDown() override
    {
        CAlertView::setPresenter(nullptr);
        ns.reset();
        TempHomeTest::TearDown();
    }

    // Loads a screen on its fakes, counting the runs that end.
    void load(CToolViewController &screen, RecordingSessionUI &ui)
    {
        screen.setUI(&ui);
        screen.setRunEndHandler([this] { ++runEnds; });
        screen.viewDidLoad();
    }
    void reopen(CToolViewController &screen, RecordingSessionUI &ui, const std::shared_ptr<CTaskItem> &task)
    {
        screen.setViewControlType(CToolViewController::StoredTask);
        screen.setTaskItem(task);
        load(screen, ui);
        screen.viewDidAppear();
        QCoreApplication::processEvents();
    }
    bool runEnded(int count, int milliseconds = 20000)
    {
        return waitFor([&] { return runEnds == count; }, milliseconds);
    }
    static QByteArray header(const QString &host)
    {
        return "\n\n" + LocalizedStrings::text("PingView_Host_IP_Text_Key").toUtf8() + ": " + host.toUtf8() + "\n"
            + LocalizedStrings::text("PortScanView_Date_Key").toUtf8() + " ";
    }
    static QByteArray logHeader() { return LocalizedStrings::text("Log_Header").toUtf8(); }
    // Runs ostrel-cli inside the namespace; gives its exit status and standard output.
    int cli(const QStringList &args, QString *out) const
    {
        QProcess process;
        process.start(QStringLiteral("ip"), QStringList{"netns", "exec", ns->name(), OSTREL_CLI} + args);
        EXPECT_TRUE(waitFor([&] { return process.state() == QProcess::NotRunning; }, 20000));
        *out = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    }

    RecordingAlerts alerts;
    std::unique_ptr<TestNamespace> ns;
    int runEnds = 0;
};

} // namespace

TEST_F(ToolScreensNetns, TracerouteRerunLogsTheHeaderBeforeTheNewTrace)
{
    RecordingSessionUI ui;
    CTraceRouteViewController screen;
    load(screen, ui);
    ui.host = "127.0.0.1";
    screen.doneButtonClick();
    ASSERT_TRUE(runEnded(1));
    EXPECT_TRUE(kLoopbackTrace.match(ui.transcript).hasMatch()) << ui.transcript.toStdString();
    EXPECT_FALSE(ui.indicator);
    // Fragments are shown and logged unchanged, and a new run's log has no header.
    const QByteArray firstLog = readFile(screen.taskItem->logfilePath());
    EXPECT_EQ(firstLog, logHeader() + ui.transcript.toUtf8());

    RecordingSessionUI again;
    CTraceRouteViewController rerun;
    runEnds = 0;
    reopen(rerun, again, std::make_shared<CTaskItem>(*screen.taskItem));
    EXPECT_EQ(again.transcript.toUtf8(), firstLog);
    again.transcript.clear();
    rerun.doneButtonClick();
    ASSERT_TRUE(runEnded(1));
    const QByteArray log = readFile(screen.taskItem->logfilePath());
    ASSERT_TRUE(log.startsWith(firstLog + header("127.0.0.1"))) << log.toStdString();
    EXPECT_TRUE(log.endsWith("\n\n" + again.transcript.toUtf8()));
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 1u);
}

TEST_F(ToolScreensNetns, DnsLogsTheHeaderOnceAndDropsAStoppedLookup)
{
    // Inside the namespace no name server can be reached: every lookup ends with the
    // no-response block, quickly and without leaving the machine.
    RecordingSessionUI ui;
    CDNSLookupViewController screen;
    load(screen, ui);
    ui.host = "first.example";
    screen.doneButtonClick();
    screen.doneButtonClick();   // Stop before the result is in
    ui.host = "second.example";
    screen.doneButtonClick();
    ASSERT_TRUE(runEnded(2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.transcript.startsWith("Start DNS Lookup\nHost: second.example\n")) << ui.transcript.toStdString();
    EXPECT_TRUE(ui.transcript.endsWith("No Response. (time-out)"));
    const QByteArray firstLog = readFile(screen.taskItem->logfilePath());
    EXPECT_TRUE(firstLog.startsWith(logHeader() + header("second.example")));
    EXPECT_TRUE(firstLog.endsWith("\n\n" + ui.transcript.toUtf8()));
    EXPECT_FALSE(firstLog.contains("first.example"));

    // A rerun appends its block with no header.
    RecordingSessionUI again;
    CDNSLookupViewController rerun;
    runEnds = 0;
    reopen(rerun, again, std::make_shared<CTaskItem>(*screen.taskItem));
    rerun.doneButtonClick();
    ASSERT_TRUE(runEnded(1));
    EXPECT_EQ(readFile(screen.taskItem->logfilePath()), firstLog + again.transcript.toUtf8());

    // A stored task without a host: the alert of a rerun is an information.
    auto blank = CDatabaseWrapper::insertTaskItemWithURL(" ", "", TaskTypeDNSLookup, 0, {});
    RecordingSessionUI blankUI;
    CDNSLookupViewController blankScreen;
    reopen(blankScreen, blankUI, blank);
    ASSERT_TRUE(waitFor([&] { return !alerts.titles.isEmpty(); }));
    EXPECT_EQ(alerts.titles, QStringList{LocalizedStrings::text("Alert_Title_Info_Key")});
}

TEST_F(ToolScreensNetns, WhoisServerChoiceReferralRerunAndTabletStart)
{
    WhoisServer ripe("127.0.0.2", "ripe answer");
    WhoisServer referral("127.0.0.3", "% directory\nrefer:        127.0.0.4\n");
    WhoisServer referred("127.0.0.4", "referred answer", WhoisServer::Mode::Hold);
    ASSERT_TRUE(ripe.listening() && referral.listening() && referred.listening());
    CUserDefaults::setValue("whois/servers/ripe", "127.0.0.2");
    CUserDefaults::setValue("whois/default_server", "127.0.0.3");

    RecordingSessionUI ui;
    RecordingWhoisUI servers;
    CWhoisViewController screen;
    screen.setServerUI(&servers);
    load(screen, ui);
    EXPECT_EQ(ui.title, LocalizedStrings::text("WHOISView_Title_Key"));

    // The fourth row of the list is asked directly.
    screen.whoisServerSelectBtnClicked();
    ASSERT_TRUE(servers.listShown);
    EXPECT_EQ(servers.shown.size(), 5);
    screen.didSelectServerAtIndex(3);
    EXPECT_EQ(servers.server, "127.0.0.2");
    EXPECT_FALSE(servers.listShown);
    ui.host = "example.test";
    screen.doneButtonClick();
    ASSERT_TRUE(runEnded(1));
    EXPECT_EQ(ui.transcript, "ripe answer");
    EXPECT_EQ(ripe.requests(), kRequests);
    EXPECT_TRUE(referral.requests().empty());

    // An empty field takes the referral path. On a tablet Start is disabled while the
    // query runs, and the query goes on when the screen goes out of view.
    servers.server.clear();
    ui.tablet = true;
    screen.doneButtonClick();
    EXPECT_FALSE(ui.startEnabled);
    EXPECT_EQ(ui.startStop, LocalizedStrings::text("NavBar_Start_Key"));
    ASSERT_TRUE(waitFor([&] { return referred.requests().size() == 1; }));
    screen.viewWillDisappear();
    EXPECT_FALSE(ui.indicator);
    referred.release();
    ASSERT_TRUE(runEnded(2));
    EXPECT_TRUE(ui.startEnabled);
    EXPECT_EQ(referral.requests(), kRequests);
    EXPECT_EQ(ui.transcript, "referred answer");
    const QByteArray firstLog = readFile(screen.taskItem->logfilePath());
    EXPECT_EQ(firstLog, logHeader() + "referred answer");

    // A rerun clears the view and writes its text right after the previous text. The
    // reopened task's whois server fills the server field and is asked directly.
    RecordingSessionUI again;
    RecordingWhoisUI againServers;
    CWhoisViewController rerun;
    rerun.setServerUI(&againServers);
    runEnds = 0;
    auto reopened = std::make_shared<CTaskItem>(*screen.taskItem);
    reopened->strWhoisServer = "127.0.0.4";
    reopen(rerun, again, reopened);
    EXPECT_EQ(again.transcript.toUtf8(), firstLog);
    EXPECT_EQ(againServers.server, "127.0.0.4");
    rerun.doneButtonClick();
    EXPECT_TRUE(again.transcript.isEmpty());
    ASSERT_TRUE(waitFor([&] { return referred.requests().size() == 2; }));
    referred.release();
    ASSERT_TRUE(runEnded(1));
    EXPECT_EQ(again.transcript, "referred answer");
    EXPECT_EQ(referral.requests().size(), 1u);
    EXPECT_EQ(readFile(screen.taskItem->logfilePath()), firstLog + "referred answer");
}

// The CLI runs the same screens: inside the namespace, one command per tool.
TEST_F(ToolScreensNetns, CliCommandsRecordTheirRuns)
{
    WhoisServer chosen("127.0.0.2", "chosen answer");
    ASSERT_TRUE(chosen.listening());
    QString out;
    EXPECT_EQ(cli({"traceroute", "127.0.0.1"}, &out), 0);
    EXPECT_TRUE(kLoopbackTrace.match(out).hasMatch()) << out.toStdString();
    EXPECT_EQ(cli({"dns", "host.example", "--save"}, &out), 1);
    EXPECT_TRUE(out.endsWith("No Response. (time-out)\n")) << out.toStdString();
    EXPECT_EQ(cli({"whois", "example.test", "--server", "127.0.0.2"}, &out), 0);
    EXPECT_EQ(out, "chosen answer\n");
    EXPECT_EQ(cli({"whois", "example.test", "--server", "127.0.0.9"}, &out), 1);
    EXPECT_EQ(out, "Failed To Connect.\n");
    EXPECT_EQ(cli({"dns", " "}, &out), 2);

    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 4u);
    for (const auto &task : tasks)
        EXPECT_TRUE(QFile::exists(storedLogPath(*task))) << task->strTaskURL.toStdString();
    EXPECT_TRUE(CDataSyncWrapper::getAllServers().contains("host.example"));
}

// A Latin-1 answer is printed as the characters it stands for; a server that sends
// nothing is said to have done so, and the command fails.
TEST_F(ToolScreensNetns, CliWhoisReadsLatin1AndFailsOnAnEmptyAnswer)
{
    const struct
    {
        QByteArray answer;
        int status;
        QString out;
    } cases[] = {
        {"owner: M\xfcller\n", 0, QString::fromUtf8("owner: Müller\n")},
        {"", 1, "No whois data.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        WhoisServer server("127.0.0.2", c.answer);
        ASSERT_TRUE(server.listening());
        QString out;
        EXPECT_EQ(cli({"whois", "example.test", "--server", "127.0.0.2"}, &out), c.status);
        EXPECT_EQ(out, c.out);
    }
}
