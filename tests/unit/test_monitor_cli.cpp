// ostrel-cli monitor against a loopback HTTP server: one entry per check as it comes,
// Ctrl-C as Stop with exit 0, the settings screen's limits and alert texts, the current
// content as the expected answer, the task and the saved server.
#include "Common/LocalizedStrings.h"
#include "support/CliProcess.h"
#include "support/HttpFixture.h"
#include "support/TempHome.h"

#include <QRegularExpression>

namespace {

QString text(const char *key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

class MonitorCli : public TempHomeTest
{
protected:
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

} // namespace
