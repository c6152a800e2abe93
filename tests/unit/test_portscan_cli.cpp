// ostrel-cli portscan: open ports on standard output, the report, Ctrl-C as Stop, and
// the exit codes; probes go to loopback only.
#include "Common/LocalizedStrings.h"
#include "support/CliProcess.h"
#include "support/TempHome.h"

#include <QDir>
#include <QTcpServer>

namespace {

class PortScanCli : public TempHomeTest
{
};

TEST_F(PortScanCli, ScansAndExitCodes)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString open = QString::number(listener.serverPort());
    const QString none = "\t\t" + LocalizedStrings::text("PortScanView_Port_None_Key") + "\n\n";
    const QString portError = LocalizedStrings::text("RecentTaskView_Port_Error_Key");
    const QString hostError = LocalizedStrings::text("RecentTaskView_HostIP_Error_Key");

    struct Case { QStringList args; int status; QString out; QString message; };
    const Case cases[] = {
        {{"portscan", "127.0.0.1", open}, 0, "\t" + open + "\t\n\n\n", {}},
        {{"portscan", "127.0.0.1", "1," + open + ",2", "--save"}, 0, "\t" + open + "\t\n\n\n", {}},
        {{"portscan", "127.0.0.1", "1-2"}, 0, none, {}},
        {{"portscan", "127.0.0.1", "80, 443"}, 2, {}, portError},
        {{"portscan", "127.0.0.1", "0-5"}, 2, {}, portError},
        {{"portscan", " ", "80"}, 2, {}, hostError},
        {{"portscan", "127.0.0.1"}, 2, {}, "usage: ostrel-cli portscan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err.contains(u'\r'), false);   // no progress line off a terminal
        if (c.status == 0)
            EXPECT_EQ(result.out, c.out);
        else
            EXPECT_TRUE((result.out + result.err).contains(c.message)) << (result.out + result.err).toStdString();
    }
    const CliResult history = runCli({"history"});
    EXPECT_EQ(history.out.count(u'\n'), 3);   // the three scans that ran
    EXPECT_TRUE(runCli({"servers", "list"}).out.startsWith("127.0.0.1  port 1," + open + ",2"));
}

// Bad input is said and touches no file: no history, log or server list is made.
TEST_F(PortScanCli, BadInputTouchesNoFile)
{
    const QString portError = LocalizedStrings::text("RecentTaskView_Port_Error_Key");
    const QString hostError = LocalizedStrings::text("RecentTaskView_HostIP_Error_Key");
    struct Case { QStringList args; QString message; };
    const Case cases[] = {
        {{"127.0.0.1", "0-5", "--save"}, portError},
        {{"127.0.0.1", "abc"}, portError},
        {{"exa mple.org", "80", "--save"}, hostError},
        {{"", "80"}, hostError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult result = runCli(QStringList{"portscan"} + c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    EXPECT_TRUE(QDir(home()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Ctrl-C comes once the scan has reported its first port (an open one, listed first), so
// it lands mid-walk however fast the walk over every port is.
TEST_F(PortScanCli, InterruptStopsAfterTheProbeInFlightWithTheReport)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString first = QString::number(listener.serverPort());
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json);
        QStringList args {"portscan", "127.0.0.1", first + ",1-65535"};
        if (json)
            args << "--json";
        CliOptions options;
        options.interruptAt = json ? QByteArray("\"port\":") + first.toLatin1() : "\t" + first.toLatin1() + "\t";
        const CliResult result = runCli(args, options);
        EXPECT_EQ(result.status, 0);
        if (json)
            EXPECT_TRUE(result.out.endsWith("\"exit_reason\":\"interrupted\"}\n")) << result.out.toStdString();
        else
            EXPECT_TRUE(result.out.endsWith("\n\n")) << result.out.toStdString();
    }
}

} // namespace
