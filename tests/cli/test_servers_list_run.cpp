// `ostrel-cli servers list --search` and `servers run`: the server list screen's order
// and search, and the tool picker's prepared task run with the tool's exit status; all
// runs go to loopback only.
#include "Common/LocalizedStrings.h"
#include "core/CDatabaseWrapper.h"
#include "support/CliProcess.h"
#include "support/IcmpAccess.h"
#include "support/TempHome.h"

#include <QTcpServer>

namespace {

class ServersListRunTest : public TempHomeTest
{
protected:
    static void add(const QStringList &args)
    {
        const CliResult added = runCli(QStringList{"servers", "add"} + args);
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
    }
    static std::vector<std::shared_ptr<CTaskItem>> storedTasks()
    {
        CDatabaseWrapper::initAppVersion("1", "1");
        return CDatabaseWrapper::taskItemList().value_or(TaskList());
    }
};

} // namespace

TEST_F(ServersListRunTest, ListIsByNameAndSearchesNamesAndHosts)
{
    add({"c.example", "--name", "srv10"});
    add({"a.example", "--name", "srv9"});
    add({"b.example", "--name", "Alpha"});
    const struct
    {
        QStringList args;
        int status;
        QString out;
    } cases[] = {
        {{}, 0, "b.example  \"Alpha\"\na.example  \"srv9\"\nc.example  \"srv10\"\n"},
        {{"--search", "ALP"}, 0, "b.example  \"Alpha\"\n"},
        {{"--search", "SRV"}, 0, "a.example  \"srv9\"\nc.example  \"srv10\"\n"},
        {{"--search", "B.EX"}, 0, "b.example  \"Alpha\"\n"},   // hosts are searched too
        {{"--search", "nowhere"}, 0, ""},
        {{"--search"}, 2, ""},
        {{"extra"}, 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(QStringList{"servers", "list"} + c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        if (c.status == 2) {
            EXPECT_TRUE(result.err.contains("usage: ostrel-cli servers")) << result.err.toStdString();
        }
    }
}

TEST_F(ServersListRunTest, RunRefusesBadToolsAndUnknownServers)
{
    add({"127.0.0.1", "--name", "Loopback"});
    const struct
    {
        QStringList args;
        int status;
        QString says;
    } cases[] = {
        {{"Loopback", "telnet"}, 2, "ostrel-cli: unknown tool \"telnet\""},
        {{"Loopback", "PING"}, 2, "ostrel-cli: unknown tool \"PING\""},
        {{"nowhere.example", "ping"}, 1, "ostrel-cli: no saved server \"nowhere.example\""},
        {{"Loopback"}, 2, "usage: ostrel-cli servers"},
        {{"Loopback", "ping", "extra"}, 2, "usage: ostrel-cli servers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(QStringList{"servers", "run"} + c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_TRUE(storedTasks().empty());
}

// A port scan runs on the server's port ("1-65535" without one would take long, so the
// server has the listener's port), and only the scan's own task is stored.
TEST_F(ServersListRunTest, RunPortScanOnTheServersPort)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString open = QString::number(listener.serverPort());
    add({"127.0.0.1", "--name", "Loopback", "--port", open});
    const CliResult result = runCli({"servers", "run", "Loopback", "portscan"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "\t" + open + "\t\n\n\n");
    const auto tasks = storedTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front()->nTaskType, TaskTypePortScan);
    EXPECT_EQ(tasks.front()->strTaskPort, open);
}

// Ping on a server without a port: stored with port "0", started at once, ended by
// Ctrl-C with the statistics and exit 0 for the replies.
TEST_F(ServersListRunTest, RunPingStartsAtOnce)
{
    if (!canOpenIcmpSocket(AF_INET))
        GTEST_SKIP() << "no ICMP socket for this user";
    add({"127.0.0.1", "--name", "Loopback"});
    CliOptions options;
    options.interruptAt = "icmp_seq=0 ";
    const CliResult result = runCli({"servers", "run", "127.0.0.1", "ping"}, options);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("--- 127.0.0.1 ping statistics ---")) << result.out.toStdString();
    const auto tasks = storedTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front()->nTaskType, TaskTypePing);
    EXPECT_EQ(tasks.front()->strTaskPort, "0");
    EXPECT_FALSE(tasks.front()->strLogFileName.isEmpty());
}
