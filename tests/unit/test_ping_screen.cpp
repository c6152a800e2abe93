// The Ping screen with the real engine against loopback, and `ostrel-cli ping`, which
// runs the same screen on a terminal.
#include "Common/LocalizedStrings.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "platform/CKeyValueStore.h"
#include "screens/CPingViewController.h"
#include "support/CliProcess.h"
#include "support/IcmpAccess.h"
#include "support/LocalNames.h"
#include "support/RecordingSessionUI.h"
#include "support/StoredLog.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class PingScreenTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (!canOpenIcmpSocket(AF_INET))
            GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
        CDatabaseWrapper::initAppVersion("1", "1");
        screen.setUI(&ui);
        screen.setRunEndHandler([this] { ++runEnds; });
        screen.viewDidLoad();
    }

    RecordingSessionUI ui;
    CPingViewController screen;
    int runEnds = 0;
};

// The saved server list as its store holds it: a server saved from the Ping screen has
// the host as typed, the empty port text, and no name or whois server.
std::string savedServers()
{
    const QVariantMap servers = CDataSyncWrapper::store()->dictionaryForKey("server_list").value_or(QVariantMap());
    return QJsonDocument(QJsonObject::fromVariantMap(servers)).toJson(QJsonDocument::Compact).toStdString();
}
const std::string kSavedLoopback = R"({"127.0.0.1":{"host_port":"","host_url":"127.0.0.1"}})";

} // namespace

TEST_F(PingScreenTest, RunShowsRepliesAndStopAddsStatisticsToViewAndLog)
{
    EXPECT_EQ(ui.title, LocalizedStrings::text("PingView_Title_Key"));
    ui.host = "127.0.0.1";
    screen.checkAddToServerList = true;
    screen.doneButtonClick();
    EXPECT_TRUE(ui.indicator);
    ASSERT_TRUE(waitFor([&] { return ui.transcript.contains("icmp_seq=1 "); }));
    screen.doneButtonClick();
    ASSERT_TRUE(waitFor([&] { return ui.transcript.contains("packet loss"); }));

    EXPECT_TRUE(ui.transcript.startsWith("PING 127.0.0.1 (127.0.0.1): 56 data bytes \n64 bytes from 127.0.0.1: icmp_seq=0 "));
    EXPECT_FALSE(ui.indicator);
    EXPECT_TRUE(ui.exportVisible);
    EXPECT_EQ(runEnds, 1);
    const QByteArray log = readFile(screen.taskItem->logfilePath());
    EXPECT_TRUE(log.contains("\nPING 127.0.0.1 (127.0.0.1): 56 data bytes \n64 bytes from 127.0.0.1: icmp_seq=0 "));
    EXPECT_TRUE(log.contains("\n--- 127.0.0.1 ping statistics ---\n")) << log.toStdString();
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->nTaskType, TaskTypePing);
    EXPECT_EQ(savedServers(), kSavedLoopback);
}

TEST_F(PingScreenTest, LeavingWhileRunningStopsAndLogsStatistics)
{
    ui.host = "::1";
    screen.doneButtonClick();
    ASSERT_TRUE(waitFor([&] { return ui.transcript.contains("icmp_seq=0 "); }));
    screen.viewWillDisappear();
    EXPECT_EQ(screen.taskItem->nTaskStatus, TaskStatusIdle);
    ASSERT_TRUE(waitFor([&] { return readFile(screen.taskItem->logfilePath()).contains("ping statistics"); }));
    EXPECT_EQ(runEnds, 1);
}

TEST_F(PingScreenTest, UnknownHostEndsTheRunByItself)
{
    ui.host = kUnresolvable;
    screen.doneButtonClick();
    ASSERT_TRUE(waitFor([&] { return runEnds == 1; }, 15000));
    EXPECT_EQ(ui.transcript, "Invalid host name or IP address. Please check your Server Name.");
    EXPECT_EQ(screen.taskItem->nTaskStatus, TaskStatusIdle);
    EXPECT_FALSE(ui.indicator);
    EXPECT_EQ(ui.startStop, LocalizedStrings::text("NavBar_Start_Key"));
    EXPECT_TRUE(ui.hostEnabled);
}

// ostrel-cli ping: the transcript on standard output, the exit status by the replies.
class PingCliTest : public TempHomeTest
{
protected:
    // Runs the command; with interruptAt, presses Ctrl-C once that text has been printed.
    static CliResult run(const QStringList &args, const QByteArray &interruptAt = QByteArray())
    {
        CliOptions options;
        options.interruptAt = interruptAt;
        return runCli(QStringList{"ping"} + args, options);
    }
};

TEST_F(PingCliTest, CountInterruptAndBadInput)
{
    if (!canOpenIcmpSocket(AF_INET))
        GTEST_SKIP() << "no ICMP socket for this user";

    const CliResult counted = run({"127.0.0.1", "--count", "2", "--save"});
    EXPECT_EQ(counted.status, 0) << counted.err.toStdString();
    EXPECT_TRUE(counted.out.contains("icmp_seq=1 "));
    EXPECT_FALSE(counted.out.contains("icmp_seq=2 "));
    EXPECT_TRUE(counted.out.contains("2 packets transmitted, 2 received, 0.00% packet loss"));

    const CliResult interrupted = run({"::1"}, "icmp_seq=0 ");
    EXPECT_EQ(interrupted.status, 0);
    EXPECT_TRUE(interrupted.out.contains("--- ::1 ping statistics ---"));

    const CliResult unknown = run({kUnresolvable});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.out.contains("Invalid host name or IP address."));

    const CliResult blank = run({"  "});
    EXPECT_EQ(blank.status, 2);
    EXPECT_TRUE(blank.err.contains(LocalizedStrings::text("PingView_Alert_Empty_Host_IP_Key")));
    EXPECT_EQ(run({"127.0.0.1", "--count", "0"}).status, 2);

    // Every run that started is in the history with its log; the saved host is a server.
    CDatabaseWrapper::initAppVersion("1", "1");
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 3u);
    for (const auto &task : tasks)
        EXPECT_TRUE(QFile::exists(storedLogPath(*task))) << task->strTaskURL.toStdString();
    // The terminal shows the transcript as the log holds it after its header: one line
    // per line, no blank line between replies.
    EXPECT_TRUE(readFile(storedLogPath(*tasks.front())).endsWith(counted.out.chopped(1).toUtf8()))
        << counted.out.toStdString();
    EXPECT_EQ(savedServers(), kSavedLoopback);
}
