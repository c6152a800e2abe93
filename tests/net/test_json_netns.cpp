// Every command's --json output, line by line, against docs/json-schema.json (checked by
// Python's jsonschema in support/check_json_lines.py). The host tools run in a namespace
// of the test's own whose loopback carries a DNS server (scripts/netns-dns.sh), a whois
// server, an HTTP server and a listening port; the LAN commands run on the namespace LAN.
#include "net/LanNetns.h"
#include "support/CliProcess.h"
#include "support/HttpFixture.h"
#include "support/JsonSchemaCheck.h"
#include "support/ScriptedNamespaces.h"
#include "support/TempHome.h"
#include "support/WhoisServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <csignal>
#include <unistd.h>

namespace {

// The JSON lines of standard error, without the plain diagnostics of failed system calls.
QString jsonLines(const QString &err)
{
    QString lines;
    for (const QString &line : err.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'{'))
            lines += line + u'\n';
    }
    return lines;
}

QJsonObject lastObject(const QString &lines)
{
    return QJsonDocument::fromJson(lines.trimmed().split(u'\n').constLast().toUtf8()).object();
}

class JsonHostTools : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root";
        m_tag = QStringLiteral("ojson%1").arg(::getpid());
        m_net = std::make_unique<ScriptedNamespaces>(OSTREL_NETNS_DNS, m_tag);
        ASSERT_TRUE(m_net->build());
        ASSERT_EQ(m_net->run({"serve", m_tag, "--local=/ostrel.test/", "--host-record=host.ostrel.test,198.51.100.10",
                       "--mx-host=host.ostrel.test,mail.ostrel.test,10"}),
                  0);
        // The fixtures' threads start in the namespace and serve its loopback.
        ASSERT_TRUE(m_net->enter(m_tag));
    }
    void TearDown() override
    {
        m_net.reset();
        TempHomeTest::TearDown();
    }

    // ostrel-cli in the namespace (with its resolv.conf); Ctrl-C once `interruptAt` is out.
    CliResult cli(const QStringList &arguments, const QByteArray &interruptAt = {}) const
    {
        QProcess process;
        process.start(QStringLiteral("ip"), QStringList{"netns", "exec", m_tag, OSTREL_CLI} + arguments);
        EXPECT_TRUE(process.waitForStarted());
        QByteArray out;
        if (!interruptAt.isEmpty()) {
            while (!out.contains(interruptAt) && process.waitForReadyRead(30000))
                out += process.readAllStandardOutput();
            ::kill(pid_t(process.processId()), SIGINT);   // `ip netns exec` has become ostrel-cli
        }
        EXPECT_TRUE(process.waitForFinished(60000));
        out += process.readAllStandardOutput();
        return {process.exitCode(), QString::fromUtf8(out), QString::fromUtf8(process.readAllStandardError())};
    }

    QString m_tag;
    std::unique_ptr<ScriptedNamespaces> m_net;
};

TEST_F(JsonHostTools, EveryCommandMatchesTheSchema)
{
    WhoisServer whois("127.0.0.2", "domain: EXAMPLE.TEST\nstatus: active\n");
    ASSERT_TRUE(whois.listening());
    HttpFixture http;
    ASSERT_TRUE(http.listening());
    http.setAnswer(200, "fine");
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    const QString openPort = QString::number(listening.serverPort());

    struct Case
    {
        QStringList args;
        const char *definition;
        int status;
        int minLines;
        const char *exitReason;   // of the summary; null for the list commands
        QByteArray interruptAt = {};
    };
    // The tool runs first, so that the lists have tasks and a server to show.
    const Case cases[] = {
        {{"ping", "127.0.0.1", "--count", "2", "--json"}, "ping", 0, 4, "count"},
        {{"traceroute", "127.0.0.1", "--json"}, "traceroute", 0, 3, "completed"},
        {{"dns", "host.ostrel.test", "--save", "--json"}, "dns", 0, 3, "completed"},
        {{"dns", "none.ostrel.test", "--json"}, "dns", 1, 2, "completed"},
        {{"whois", "example.test", "--server", "127.0.0.2", "--json"}, "whois", 0, 3, "completed"},
        {{"portscan", "127.0.0.1", "1," + openPort, "--json"}, "portscan", 0, 2, "completed"},
        {{"monitor", http.hostText("/health"), "--json"}, "monitor", 0, 2, "interrupted", "\"type\":\"check\""},
        {{"history", "--json"}, "history", 0, 7, nullptr},
        {{"history", "show", "1", "--json"}, "history", 0, 1, nullptr},
        {{"servers", "list", "--json"}, "servers", 0, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult result = cli(c.args, c.interruptAt);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        EXPECT_EQ(schemaProblems(result.out, QString::fromLatin1(c.definition), c.minLines), "");
        EXPECT_EQ(result.err.toStdString(), "");
        if (c.exitReason) {
            EXPECT_EQ(lastObject(result.out).value("exit_reason").toString(), c.exitReason);
        }
    }
    EXPECT_EQ(whois.requests().size(), 1u);

    // A name that does not exist says so, apart from a server that does not answer.
    const CliResult missing = cli({"dns", "none.ostrel.test", "--json"});
    EXPECT_TRUE(missing.out.startsWith("{\"type\":\"no_response\",\"reason\":\"no_such_name\",\"text\":\"NXDOMAIN\"}\n"))
        << missing.out.toStdString();
}

// Alerts and failures become {"error": …} objects on standard error; exit codes stay.
TEST_F(JsonHostTools, ProblemsAreErrorObjectsOnStandardError)
{
    struct Case
    {
        QStringList args;
        int status;
        const char *outDefinition;   // null: nothing on standard output
    };
    const Case cases[] = {
        {{"ping", " ", "--json"}, 2, nullptr},
        {{"monitor", "127.0.0.1:1", "--expect-current", "--json"}, 1, nullptr},
        {{"whois", "example.test", "--server", "127.0.0.9", "--json"}, 1, "whois"},
        {{"ping", "no-such-host.ostrel.test", "--json"}, 1, "ping"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult result = cli(c.args);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        EXPECT_EQ(schemaProblems(jsonLines(result.err), QStringLiteral("error")), "");
        if (c.outDefinition)
            EXPECT_EQ(schemaProblems(result.out, QString::fromLatin1(c.outDefinition)), "");
        else
            EXPECT_EQ(result.out.toStdString(), "");
    }
}

using JsonLan = LanNetns;

TEST_F(JsonLan, LanCommandsMatchTheSchema)
{
    const CliResult scan = cliInClient({"lanscan", "--json"});
    EXPECT_EQ(scan.status, 0) << scan.err.toStdString();
    EXPECT_EQ(schemaProblems(scan.out, QStringLiteral("lanscan"), 5), "");
    EXPECT_TRUE(scan.out.startsWith("{\"type\":\"device\",\"address\":\"198.18.7.242\","))
        << "the scanning machine first";
    EXPECT_EQ(scan.out.count("\"local\":true"), 1) << scan.out.toStdString();
    EXPECT_TRUE(scan.out.contains("\"address\":\"198.18.7.244\",\"other_addresses\":[],"
                                  "\"ipv6_addresses\":[\"fe80::4f:53ff:fe00:44\"],\"mac\":\"02:4F:53:00:00:44\","
                                  "\"name\":\"printer\""))
        << scan.out.toStdString();
    EXPECT_EQ(lastObject(scan.out).value("network").toObject().value("bssid").toString(), kGatewayMac);

    const CliResult networks = cliInClient({"networks", "--json"});
    EXPECT_EQ(networks.status, 0);
    EXPECT_EQ(schemaProblems(networks.out, QStringLiteral("networks")), "");
    EXPECT_EQ(lastObject(networks.out).value("devices").toArray().size(), 4);

    const CliResult wake = cliInClient({"wol", "198.18.7.243", "AA:BB:CC:DD:EE:FF", "--json"});
    EXPECT_EQ(wake.status, 0) << wake.err.toStdString();
    EXPECT_EQ(schemaProblems(wake.out, QStringLiteral("wol"), 2), "");
    EXPECT_EQ(wake.err.toStdString(), "");
}

} // namespace
