// ostrel-cli monitor against a loopback HTTP server: one entry per check as it comes,
// Ctrl-C as Stop with exit 0, the settings screen's limits and alert texts, the current
// content as the expected answer, the task and the saved server; addresses and option
// values refused, with what is wrong, before any file is made.
#include "Common/LocalizedStrings.h"
#include "support/CliProcess.h"
#include "support/HttpFixture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

QString text(const char *key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

class MonitorCli : public TempHomeTest
{
protected:
    // Bad input touches no file: the app home stays empty.
    bool homeIsEmpty() const { return QDir(home()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    HttpFixture server;
};

TEST_F(MonitorCli, BadInputExitsTwoWithTheSettingsTexts)
{
    ASSERT_TRUE(server.listening());
    const QString host = server.hostText();
    struct Case { QStringList args; QString message; };
    const Case cases[] = {
        {{"monitor", host, "--interval", "29"}, text("Setting_Monitor_Invalid_Interval_Key")},
        {{"monitor", host, "--timeout", "4"}, text("Setting_Monitor_Invalid_Timeout_Key")},
        {{"monitor", host, "--interval", "3O"}, "usage: ostrel-cli monitor"},
        {{"monitor", host, "--interval", "123456"}, "usage: ostrel-cli monitor"},
        {{"monitor", " \t"}, text("ServerMonitor_Alert_Empty_Host_IP_Key")},
        {{"monitor", "", "--interval", "60"}, text("ServerMonitor_OpenSetting_Empty_Url_Key")},
        {{"monitor"}, "usage: ostrel-cli monitor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(runCli({"history"}).out.isEmpty());
}

TEST_F(MonitorCli, EntriesUntilCtrlCThenExitZero)
{
    server.setAnswer(500, "down for maintenance");   // still an answer
    const QByteArray okay = text("ServerMonitor_Received_Okay_Key").toUtf8();
    const CliResult result = runCli({"monitor", server.hostText("/health"), "--interval", "30", "--save"},
                                    {.interruptAt = okay});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\w{3} \\d\\d, \\d{4} \\d\\d:\\d\\d [AP]M: " + okay + "\n\n$")
                    .match(result.out).hasMatch())
        << result.out.toStdString();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(runCli({"history"}).out.count(u'\n'), 1);
    EXPECT_TRUE(runCli({"servers", "list"}).out.startsWith(server.hostText("/health")));
}

TEST_F(MonitorCli, ExpectCurrentFetchesFirstAndFailsWhenItCannot)
{
    server.setAnswer(200, "v1");
    const QByteArray okay = text("ServerMonitor_Received_Okay_Key").toUtf8();
    const CliResult fetched = runCli({"monitor", server.hostText(), "--expect-current"}, {.interruptAt = okay});
    EXPECT_EQ(fetched.status, 0);
    EXPECT_EQ(server.requests(), 2);   // the fetch, then the first check

    server.setMode(HttpFixture::Mode::CloseMidBody);
    const CliResult failed = runCli({"monitor", server.hostText(), "--expect-current"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.contains(text("Setting_Monitor_Alert_Msg_Failed_To_GetData_Key")));
    EXPECT_TRUE(failed.out.isEmpty());
}

TEST_F(MonitorCli, AddressesThatAreNoHttpUrlAreBadInput)
{
    ASSERT_TRUE(server.listening());
    const QString port = QString::number(server.url().port());
    const QString invalid = text("RecentTaskView_HostIP_Error_Key");
    const QString addresses[] = {
        "file:///etc/passwd", "ftp://127.0.0.1:" + port + "/", "javascript:alert(1)", "http://", "https://",
        "http:///path", "127.0.0.1:0/", "127.0.0.1:99999/", "http://127.0.0.1:0/", "127.0.0.1:/",
        "exa mple.org", "http://127.0.0.1:" + port + "/a b", "HTTP://127.0.0.1:" + port + "/",
    };
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        const CliResult result = runCli({"monitor", address}, {.timeoutMs = 5000});
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains(invalid)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // A bad address among several refuses them all before the first is monitored.
    QTcpServer probe;   // a free port for the endpoint
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString metricsPort = QString::number(probe.serverPort());
    probe.close();
    const CliResult several = runCli({"monitor", server.hostText(), "--url", "ftp://127.0.0.1/", "--metrics", metricsPort},
                                     {.timeoutMs = 5000});
    EXPECT_EQ(several.status, 2);
    EXPECT_TRUE(several.err.contains(invalid)) << several.err.toStdString();
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(homeIsEmpty());
}

TEST_F(MonitorCli, OptionErrorsNameTheValueAndItsBounds)
{
    ASSERT_TRUE(server.listening());
    const QString seconds = "--%1 \"%2\" is not a whole number of seconds from %3 to 99999";
    const QString address = "--metrics \"%1\" is not a port from 1 to 65535, or ADDR:PORT with ADDR an IPv4 address "
                            "or an IPv6 one in brackets";
    struct Case { QStringList args; QString message; };
    const Case cases[] = {
        {{"--interval", "-1"}, seconds.arg("interval", "-1", "30")},
        {{"--interval", "abc"}, seconds.arg("interval", "abc", "30")},
        {{"--interval", "30.5"}, seconds.arg("interval", "30.5", "30")},
        {{"--interval", "100000"}, seconds.arg("interval", "100000", "30")},
        {{"--timeout", "5s"}, seconds.arg("timeout", "5s", "5")},
        {{"--metrics", "0"}, address.arg("0")},
        {{"--metrics", "70000"}, address.arg("70000")},
        {{"--metrics", "::1:9100"}, address.arg("::1:9100")},
        {{"--metrics", "nowhere:9100"}, address.arg("nowhere:9100")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult result = runCli(QStringList{"monitor", server.hostText()} + c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(homeIsEmpty());
}

} // namespace
