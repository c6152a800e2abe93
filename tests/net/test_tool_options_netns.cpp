// The traceroute's and ping's options through ostrel-cli in the client of a routed path
// (scripts/netns-trace.sh: client — r1 — r2 — target): the last hop probed, the probes
// per hop and the wait for each, the count and size of echo requests through routers,
// in text and in --json checked against the schema. Needs root.
#include "support/CliProcess.h"
#include "support/JsonSchemaCheck.h"
#include "support/ScriptedNamespaces.h"
#include "support/TempHome.h"

#include <unistd.h>

namespace {

struct RoutedCase
{
    const char *name;
    const char *silentRouter;     // a router that drops the probes whose last hop it is, or nullptr
    QStringList args;             // the command after "ostrel-cli"
    QStringList textHas;          // parts of the text transcript
    QStringList textLacks;        // and parts it must not have
    QString jsonDefinition;
    std::map<QString, int> jsonCounts;   // how many lines contain each part
};

class RoutedOptions : public TempHomeTest, public ::testing::WithParamInterface<RoutedCase>
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to create network namespaces";
        static int counter = 0;
        m_tag = QStringLiteral("ostrel-to-%1-%2").arg(::getpid()).arg(counter++);
        m_net = std::make_unique<ScriptedNamespaces>(OSTREL_NETNS_TRACE, m_tag);
        ASSERT_TRUE(m_net->build());
    }
    void TearDown() override
    {
        m_net.reset();
        TempHomeTest::TearDown();
    }
    // ostrel-cli in the client namespace, with its name files.
    CliResult runInClient(const QStringList &args)
    {
        CliOptions client;
        client.netns = m_tag + "-c";
        client.timeoutMs = 60000;
        return runCli(args, client);
    }

    QString m_tag;
    std::unique_ptr<ScriptedNamespaces> m_net;
};

TEST_P(RoutedOptions, ShapeTheRunInTextAndJson)
{
    const RoutedCase &c = GetParam();
    if (c.silentRouter)
        ASSERT_EQ(m_net->run({"silent", m_tag, c.silentRouter}), 0);

    const CliResult text = runInClient(c.args);
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    for (const QString &part : c.textHas)
        EXPECT_TRUE(text.out.contains(part)) << part.toStdString() << " in:\n" << text.out.toStdString();
    for (const QString &part : c.textLacks)
        EXPECT_FALSE(text.out.contains(part)) << part.toStdString() << " in:\n" << text.out.toStdString();

    const CliResult json = runInClient(c.args + QStringList{"--json"});
    EXPECT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_EQ(schemaProblems(json.out, c.jsonDefinition), "");
    const QStringList lines = json.out.split(u'\n', Qt::SkipEmptyParts);
    for (const auto &[part, expected] : c.jsonCounts)
        EXPECT_EQ(lines.filter(part).size(), expected) << part.toStdString() << " in:\n" << json.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ThroughRouters, RoutedOptions,
    ::testing::Values(
        // The trace stops at the last hop asked for, short of the target.
        RoutedCase{"MaxHopsStopsBeforeTheTarget", nullptr,
                   {"traceroute", "target.trace.test", "--max-hops", "2"},
                   {"traceroute to target.trace.test (198.18.3.2), at most 2 hops, 52 byte packets",
                    "\n   1 r1.trace.test (198.18.1.1) ", "\n   2 198.18.2.2 (198.18.2.2) "},
                   {"\n   3 "},
                   "traceroute",
                   {{"\"type\":\"hop\"", 6}, {"\"ttl\":3", 0}, {"\"reached\":true", 0}, {"\"exit_reason\":\"completed\"", 1}}},
        RoutedCase{"MaxHopsReachingTheTarget", nullptr,
                   {"traceroute", "target.trace.test", "--max-hops", "3", "--queries", "1"},
                   {"\n   3 target.trace.test (198.18.3.2) "},
                   {},
                   "traceroute",
                   {{"\"type\":\"hop\"", 3}, {"\"reached\":true", 1}}},
        // A silent router: each of its hop's probes waits --wait seconds for its star.
        RoutedCase{"QueriesAndWaitAtASilentHop", "r2",
                   {"traceroute", "target.trace.test", "--queries", "2", "--wait", "1"},
                   {"\n   1 r1.trace.test (198.18.1.1) ", "\n   3 target.trace.test (198.18.3.2) "},
                   {"198.18.2.2"},
                   "traceroute",
                   {{"\"type\":\"hop\"", 4}, {"\"type\":\"hop_timeout\",\"ttl\":2", 2}, {"\"reached\":true", 2}}},
        // Echo requests of another size through both routers, a set number of them.
        RoutedCase{"PingCountAndSizeThroughRouters", nullptr,
                   {"ping", "target.trace.test", "--count", "2", "--size", "300", "--interval", "0.2"},
                   {"PING target.trace.test (198.18.3.2): 300 data bytes",
                    "308 bytes from 198.18.3.2: icmp_seq=1 ttl=62 ", "2 packets transmitted, 2 received"},
                   {"icmp_seq=2 "},
                   "ping",
                   {{"\"bytes\":308", 2}, {"\"exit_reason\":\"count\"", 1}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
