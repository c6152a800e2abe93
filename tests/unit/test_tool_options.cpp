// The tools' options through the real ostrel-cli on loopback: each flag changes the run as
// it says and is stored with its task, its --json form matches the schema, history rerun
// runs the task with the same options, a task run with none stores none and reruns with
// the defaults, and bad values are refused with the reason before anything is stored.
#include "core/CDatabaseWrapper.h"
#include "support/CliProcess.h"
#include "support/IcmpAccess.h"
#include "support/JsonSchemaCheck.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {

int count(const QString &text, const QString &part)
{
    return int(text.count(part));
}

// The newest stored task as `history --json` gives it.
QJsonObject newestTask()
{
    const CliResult history = runCli({"history", "--json"});
    return QJsonDocument::fromJson(history.out.section(u'\n', 0, 0).toUtf8()).object();
}

// The stored text of the task's options column, read straight from the database file.
std::optional<std::string> optionsColumn(int64_t taskID)
{
    SQLite::Database db(CDatabaseWrapper::databasePath().toStdString());
    SQLite::Statement query(db, "SELECT task_param4 FROM task_tab WHERE task_id = ?");
    query.bind(1, int64_t(taskID));
    if (!query.executeStep() || query.getColumn(0).isNull())
        return std::nullopt;
    return query.getColumn(0).getString();
}

class ToolOptionsCli : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (!canOpenIcmpSocket(AF_INET))
            GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
    }
};

// One run of a tool with options: what its transcript and its --json lines show, and
// the options stored with its task.
struct OptionCase
{
    const char *name;
    QStringList args;                // after the tool's name and host
    QStringList transcriptHas;       // parts of the text transcript
    QString jsonDefinition;          // the schema's definition of the command
    std::function<void(const QString &json)> checkJson;
    QJsonObject storedOptions;       // `options` of the history record
};

class ToolOptionTable : public ToolOptionsCli, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(ToolOptionTable, ChangesTheRunAndIsStoredWithTheTask)
{
    const OptionCase &c = GetParam();
    const CliResult text = runCli(c.args);
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    for (const QString &part : c.transcriptHas)
        EXPECT_TRUE(text.out.contains(part)) << part.toStdString() << " in:\n" << text.out.toStdString();
    EXPECT_EQ(newestTask().value("options").toObject(), c.storedOptions) << text.out.toStdString();

    const CliResult json = runCli(c.args + QStringList{"--json"});
    EXPECT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_EQ(schemaProblems(json.out, c.jsonDefinition), "");
    c.checkJson(json.out);
    // The history records with options match the schema too.
    EXPECT_EQ(schemaProblems(runCli({"history", "--json"}).out, "history"), "");
}

const auto kPingEvents = [](int replies, int bytes, const char *reason) {
    return [=](const QString &json) {
        EXPECT_EQ(count(json, "\"type\":\"reply\""), replies) << json.toStdString();
        EXPECT_EQ(count(json, QStringLiteral("\"bytes\":%1,").arg(bytes)), replies) << json.toStdString();
        EXPECT_TRUE(json.contains(QStringLiteral("\"exit_reason\":\"%1\"").arg(reason))) << json.toStdString();
    };
};

INSTANTIATE_TEST_SUITE_P(
    Flags, ToolOptionTable,
    ::testing::Values(
        // Without a last hop the header is the classic one.
        OptionCase{"TracerouteQueriesKeepTheHeader",
                   {"traceroute", "127.0.0.1", "--queries", "2"},
                   {"traceroute to 127.0.0.1 (127.0.0.1) , 5 relative hops max, 52 byte packets\n"
                    "   1 localhost (127.0.0.1) "},
                   "traceroute",
                   [](const QString &json) { EXPECT_EQ(count(json, "\"type\":\"hop\""), 2) << json.toStdString(); },
                   QJsonObject{{"queries", 2}}},
        OptionCase{"PingCountAndInterval",
                   {"ping", "127.0.0.1", "--count", "3", "--interval", "0.2"},
                   {"PING 127.0.0.1 (127.0.0.1): 56 data bytes", "icmp_seq=2 ", "3 packets transmitted, 3 received"},
                   "ping",
                   kPingEvents(3, 64, "count"),
                   QJsonObject{{"count", 3}, {"interval", 0.2}}},
        OptionCase{"PingSize",
                   {"ping", "127.0.0.1", "--count", "2", "--size", "1000"},
                   {"PING 127.0.0.1 (127.0.0.1): 1000 data bytes", "1008 bytes from 127.0.0.1: icmp_seq=1 "},
                   "ping",
                   kPingEvents(2, 1008, "count"),
                   QJsonObject{{"count", 2}, {"size", 1000}}},
        // A value equal to the default is the default: nothing of it is stored.
        OptionCase{"PingTimeoutAndDefaultSize",
                   {"ping", "127.0.0.1", "--count", "1", "--timeout", "0.5", "--size", "56"},
                   {"56 data bytes", "1 packets transmitted, 1 received"},
                   "ping",
                   kPingEvents(1, 64, "count"),
                   QJsonObject{{"count", 1}, {"timeout", 0.5}}},
        OptionCase{"TracerouteOneQueryPerHop",
                   {"traceroute", "127.0.0.1", "--queries", "1", "--wait", "1", "--max-hops", "4"},
                   {"traceroute to 127.0.0.1 (127.0.0.1), at most 4 hops, 52 byte packets\n"
                    "   1 localhost (127.0.0.1) "},
                   "traceroute",
                   [](const QString &json) { EXPECT_EQ(count(json, "\"type\":\"hop\""), 1) << json.toStdString(); },
                   QJsonObject{{"queries", 1}, {"wait", 1}, {"max-hops", 4}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Port presets and the per-port time-out against a port listening on loopback.
TEST_F(ToolOptionsCli, PortScanPresetsScanTheirListsAndTheTimeOutIsStored)
{
    QTcpServer listener;
    // 8888 is among the common ports; another test's listener there leaves it open all the same.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 8888) || listener.serverError() == QAbstractSocket::AddressInUseError);

    const CliResult top = runCli({"portscan", "127.0.0.1", "--top", "--timeout", "0.1", "--json"});
    EXPECT_EQ(top.status, 0) << top.err.toStdString();
    EXPECT_TRUE(top.out.contains("{\"type\":\"open\",\"port\":8888,")) << top.out.toStdString();
    EXPECT_TRUE(top.out.contains("\"probed\":100,")) << top.out.toStdString();
    EXPECT_EQ(schemaProblems(top.out, "portscan"), "");
    QJsonObject task = newestTask();
    EXPECT_EQ(task.value("options").toObject(), (QJsonObject{{"preset", "top"}, {"timeout", 0.1}}));
    EXPECT_TRUE(task.value("port").toString().startsWith("7,9,13,21-23,")) << task.value("port").toString().toStdString();

    const CliResult wellKnown = runCli({"portscan", "127.0.0.1", "--well-known"});
    EXPECT_EQ(wellKnown.status, 0) << wellKnown.err.toStdString();
    task = newestTask();
    EXPECT_EQ(task.value("port").toString(), "1-1023");
    EXPECT_EQ(task.value("options").toObject(), (QJsonObject{{"preset", "well-known"}}));
}

// Each refusal names the flag and the rule, exits 2 with the usage, and stores nothing.
struct RefusalCase
{
    const char *name;
    QStringList args;
    const char *says;
    bool unprivileged = false;
};

class RefusedOption : public ToolOptionsCli, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedOption, SaysWhyAndStoresNothing)
{
    const RefusalCase &c = GetParam();
    // Run as nobody, the home must be theirs to reach.
    if (c.unprivileged)
        ASSERT_EQ(QProcess::execute("chmod", {"a+rwx", home()}), 0);
    CliOptions as;
    as.unprivileged = c.unprivileged;
    const CliResult result = runCli(c.args, as);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("usage: ostrel-cli " + c.args.front())) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(CDatabaseWrapper::databasePath()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedOption,
    ::testing::Values(
        RefusalCase{"IntervalBelowTheUserMinimum", {"ping", "127.0.0.1", "--interval", "0.1"},
                    "--interval 0.1 is below the smallest value, 0.2 s (0.01 s for root)", true},
        RefusalCase{"IntervalBelowTheRootMinimum", {"ping", "127.0.0.1", "--interval", "0.001"},
                    "--interval 0.001 is below the smallest value, 0.01 s"},
        RefusalCase{"CountZero", {"ping", "127.0.0.1", "--count", "0"}, "--count 0 is below the smallest value, 1"},
        RefusalCase{"CountNotANumber", {"ping", "127.0.0.1", "--count", "many"}, "--count \"many\" is not a whole number"},
        RefusalCase{"SizeTooLarge", {"ping", "127.0.0.1", "--size", "70000"},
                    "--size 70000 is above the largest value, 65507"},
        RefusalCase{"TimeoutNotANumber", {"ping", "127.0.0.1", "--timeout", "soon"},
                    "--timeout \"soon\" is not a number of seconds"},
        RefusalCase{"MaxHopsTooMany", {"traceroute", "127.0.0.1", "--max-hops", "256"},
                    "--max-hops 256 is above the largest value, 255"},
        RefusalCase{"QueriesZero", {"traceroute", "127.0.0.1", "--queries", "0"},
                    "--queries 0 is below the smallest value, 1"},
        RefusalCase{"WaitTooShort", {"traceroute", "127.0.0.1", "--wait", "0.5"},
                    "--wait 0.5 is below the smallest value, 1 s"},
        RefusalCase{"PortTimeoutNegative", {"portscan", "127.0.0.1", "80", "--timeout", "-1"},
                    "--timeout -1 is below the smallest value, 0.05 s"},
        RefusalCase{"TwoPresets", {"portscan", "127.0.0.1", "--top", "--all"},
                    "--top and --all cannot be given together"},
        // A preset stands in for the ports: exactly one of them is given.
        RefusalCase{"PortsAndAPreset", {"portscan", "127.0.0.1", "80", "--top"}, "usage: ostrel-cli portscan HOST PORTS"},
        RefusalCase{"NeitherPortsNorAPreset", {"portscan", "127.0.0.1"}, "usage: ostrel-cli portscan HOST PORTS"},
        RefusalCase{"EmptyValue", {"ping", "127.0.0.1", "--count="}, "--count needs a value"}),
    [](const auto &info) { return std::string(info.param.name); });

// history rerun runs the task on its own record and log with the options it was stored
// with: the count ends the rerun by itself.
TEST_F(ToolOptionsCli, RerunTakesTheTasksOptions)
{
    ASSERT_EQ(runCli({"ping", "127.0.0.1", "--count", "2", "--interval", "0.2", "--size", "24"}).status, 0);
    const QJsonObject task = newestTask();
    const QString id = QString::number(task.value("id").toInteger());

    const CliResult rerun = runCli({"history", "rerun", id});
    EXPECT_EQ(rerun.status, 0) << rerun.err.toStdString();
    EXPECT_TRUE(rerun.out.contains("PING 127.0.0.1 (127.0.0.1): 24 data bytes")) << rerun.out.toStdString();
    EXPECT_TRUE(rerun.out.contains("32 bytes from 127.0.0.1: icmp_seq=1 ")) << rerun.out.toStdString();
    EXPECT_TRUE(rerun.out.contains("2 packets transmitted, 2 received")) << rerun.out.toStdString();
    // Still the one task, with the same options.
    EXPECT_EQ(count(runCli({"history", "--json"}).out, "\"id\":"), 1);
    EXPECT_EQ(newestTask().value("options").toObject(), (QJsonObject{{"count", 2}, {"interval", 0.2}, {"size", 24}}));
}

// A run without options stores its row as rows were stored before there were options
// (no value in the options column) with the same transcript; reading that row gives the
// defaults, and its rerun runs as the tool always has, until Ctrl-C.
TEST_F(ToolOptionsCli, TaskWithoutOptionsStoresNoneAndRerunsWithTheDefaults)
{
    CliOptions twoReplies;
    twoReplies.interruptAt = "icmp_seq=1 ";
    const CliResult run = runCli({"ping", "127.0.0.1"}, twoReplies);
    EXPECT_EQ(run.status, 0);
    static const QRegularExpression kTranscript(
        "^PING 127\\.0\\.0\\.1 \\(127\\.0\\.0\\.1\\): 56 data bytes \n"
        "(64 bytes from 127\\.0\\.0\\.1: icmp_seq=\\d+ ttl=64 time=\\d+\\.\\d{3} ms\n)+"
        "\n--- 127\\.0\\.0\\.1 ping statistics ---\n");
    EXPECT_TRUE(kTranscript.match(run.out).hasMatch()) << run.out.toStdString();

    const QJsonObject task = newestTask();
    EXPECT_FALSE(task.contains("options"));
    EXPECT_EQ(optionsColumn(task.value("id").toInteger()), std::nullopt);

    CliOptions again;
    again.interruptAt = "icmp_seq=3 ";   // past any count a stored option could have set
    const CliResult rerun = runCli({"history", "rerun", QString::number(task.value("id").toInteger())}, again);
    EXPECT_EQ(rerun.status, 0);
    EXPECT_TRUE(rerun.out.contains("56 data bytes")) << rerun.out.toStdString();
    EXPECT_EQ(optionsColumn(task.value("id").toInteger()), std::nullopt);
}

} // namespace
