// DNS lookups against a real DNS server: dnsmasq inside a network namespace made by the
// test (scripts/netns-dns.sh). The lookups run in dns_lookup_probe, started inside the
// namespace with `ip netns exec`, which puts the namespace's resolv.conf in place of the
// machine's, so no query ever reaches a real DNS server.

#include "support/JsonSchemaCheck.h"
#include "support/ScriptedNamespaces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The zone the namespace's server answers for; everything else under ostrel.test does
// not exist, and names outside it are refused (the server has no upstream) except those
// under fail.ostrel.test (sent to an upstream that answers SERVFAIL) and dead.ostrel.test
// (sent to an address where nothing answers).
const QStringList kRecords = {
    "--local=/ostrel.test/",
    "--server=/fail.ostrel.test/127.0.0.2",
    "--server=/dead.ostrel.test/127.0.0.9",
    "--txt-record=full.ostrel.test,v=spf1 -all,second",
    "--caa-record=full.ostrel.test,0,issue,ca.ostrel.test",
    "--srv-host=_sip._tcp.ostrel.test,sip.ostrel.test,5060,10,20",
    "--cname=alias.ostrel.test,full.ostrel.test",
    "--ptr-record=10.100.51.198.in-addr.arpa,two-a.ostrel.test",
    "--ptr-record=0.2.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa,full.ostrel.test",
    // NS ns1.ostrel.test., and SOA ns1.ostrel.test. root.ostrel.test. 1 60 60 60 60
    "--dns-rr=ostrel.test,2,036e7331066f737472656c047465737400",
    "--dns-rr=ostrel.test,6,036e7331066f737472656c04746573740004726f6f74c00c"
    "000000010000003c0000003c0000003c0000003c",
    "--host-record=two-a.ostrel.test,198.51.100.10",
    "--host-record=two-a.ostrel.test,198.51.100.11",
    "--mx-host=two-a.ostrel.test,mail.ostrel.test,10",
    "--host-record=full.ostrel.test,198.51.100.20,2001:db8::20",
    "--mx-host=full.ostrel.test,mx1.ostrel.test,10",
    "--mx-host=full.ostrel.test,mx2.ostrel.test,20",
};

const QString kLongLabelName = QString(64, 'x') + ".ostrel.test";
const QString kLongName = (QString(49, 'y') + '.').repeated(6) + "ostrel.test";

struct Event
{
    QString event;
    bool mainThread;
    QString text;
};

// The text with the records of each part in sorted order: the server hands out records of
// one type in turn, so their order changes from one query to the next.
QString withEachPartSorted(const QString &text)
{
    QStringList lines = text.split('\n');
    auto part = lines.begin() + std::min<qsizetype>(2, lines.size());
    while (part != lines.end()) {
        const auto end = std::find(part, lines.end(), QString());
        std::sort(part, end);
        part = end == lines.end() ? end : end + 1;
    }
    return lines.join('\n');
}

QString noResponseBlock(const QString &name, const QString &reason)
{
    return "Start DNS Lookup\nHost: " + name + "\n\n\n\n    No Response. (" + reason + ")";
}

const QString kNoSuchName = QStringLiteral("NXDOMAIN");
const QString kRefused = QStringLiteral("REFUSED");
const QString kInvalidName = QStringLiteral("invalid name");

} // namespace

class DnsLookupInNamespace : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (::geteuid() != 0)
            return;
        s_tag = QStringLiteral("ostrel-dns-%1").arg(::getpid());
        s_net = new ScriptedNamespaces(OSTREL_NETNS_DNS, s_tag);
        s_ready = s_net->build() && s_net->run(QStringList { "serve", s_tag } + kRecords) == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_net;
        s_net = nullptr;
    }
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to create network namespaces and run a DNS server";
        ASSERT_TRUE(s_ready) << "the namespace or its DNS server could not be set up";
    }

    // Looks the names up one after another on one engine, inside the namespace, and
    // gives what its delegate heard.
    static std::vector<Event> lookUp(const QStringList &names)
    {
        QProcess probe;
        probe.start(QStringLiteral("ip"),
                    QStringList { "netns", "exec", s_tag, QStringLiteral(OSTREL_DNS_PROBE) } + names);
        const bool finished = probe.waitForFinished(90000);
        EXPECT_TRUE(finished && probe.exitCode() == 0) << probe.readAllStandardError().toStdString();
        std::vector<Event> events;
        const QJsonArray array = QJsonDocument::fromJson(probe.readAllStandardOutput()).array();
        for (const QJsonValue &value : array) {
            const QJsonObject object = value.toObject();
            events.push_back({ object["event"].toString(), object["mainThread"].toBool(), object["text"].toString() });
        }
        return events;
    }

    struct Run
    {
        int status;
        QString out;
        QString err;
    };
    // ostrel-cli COMMAND with the arguments, inside the namespace, on a home of its own.
    static Run cli(const QStringList &arguments, const QString &command = QStringLiteral("dns"))
    {
        static QTemporaryDir home;
        QProcess process;
        process.start(QStringLiteral("ip"), QStringList{"netns", "exec", s_tag, "env", "OSTREL_HOME=" + home.path(),
                                                        QStringLiteral(OSTREL_CLI), command} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QString s_tag;
    static ScriptedNamespaces *s_net;
    static bool s_ready;
};

QString DnsLookupInNamespace::s_tag;
ScriptedNamespaces *DnsLookupInNamespace::s_net = nullptr;
bool DnsLookupInNamespace::s_ready = false;

struct LookupCase
{
    QString name;
    QString expected;
};

class DnsLookupResults : public DnsLookupInNamespace, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(DnsLookupResults, GiveTheBlockOnTheMainThread)
{
    const LookupCase &lookup = GetParam();
    const std::vector<Event> events = lookUp({ lookup.name });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "didResponse");
    EXPECT_TRUE(events[0].mainThread);
    EXPECT_EQ(withEachPartSorted(events[0].text).toStdString(), lookup.expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Names, DnsLookupResults,
    ::testing::Values(
        // Two A records, no AAAA record, one MX record (records of a part sorted).
        LookupCase { "two-a.ostrel.test",
                     "Start DNS Lookup\nHost: two-a.ostrel.test\n"
                     "\n"
                     "two-a.ostrel.test.\t1H IN A\t\t198.51.100.10\n"
                     "two-a.ostrel.test.\t1H IN A\t\t198.51.100.11\n"
                     "\n"
                     "two-a.ostrel.test.\t1H IN MX\t10 mail.ostrel.test.\n" },
        // One record of each address type and two mail exchangers.
        LookupCase { "full.ostrel.test",
                     "Start DNS Lookup\nHost: full.ostrel.test\n"
                     "\n"
                     "full.ostrel.test.\t1H IN A\t\t198.51.100.20\n"
                     "\n"
                     "full.ostrel.test.\t1H IN AAAA\t2001:db8::20\n"
                     "\n"
                     "full.ostrel.test.\t1H IN MX\t10 mx1.ostrel.test.\n"
                     "full.ostrel.test.\t1H IN MX\t20 mx2.ostrel.test.\n" },
        // A name that does not exist is told apart from a server that will not answer.
        LookupCase { "missing.ostrel.test", noResponseBlock("missing.ostrel.test", kNoSuchName) },
        // A numeric address is a name like any other: no reverse lookup unless asked. It
        // lies outside the server's zone, and the server has nowhere to ask.
        LookupCase { "198.51.100.10", noResponseBlock("198.51.100.10", kRefused) },
        // Not DNS names at all: an empty label, a label of 64 bytes, a name of 300 bytes.
        LookupCase { "two-a..ostrel.test", noResponseBlock("two-a..ostrel.test", kInvalidName) },
        LookupCase { kLongLabelName, noResponseBlock(kLongLabelName, kInvalidName) },
        LookupCase { kLongName, noResponseBlock(kLongName, kInvalidName) }),
    [](const ::testing::TestParamInfo<LookupCase> &info) { return std::to_string(info.index); });

struct OptionCase
{
    QStringList args;   // after "dns"
    int status;
    QString expected;   // the transcript, records of a part sorted
};

// Each option of `ostrel-cli dns`, its transcript and its --json form against the schema.
TEST_F(DnsLookupInNamespace, CommandLineOptions)
{
    const QString ip6Name = "0.2.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa.";
    const OptionCase cases[] = {
        {{"full.ostrel.test", "--type", "txt,CAA,AAAA"}, 0,
         "Start DNS Lookup\nHost: full.ostrel.test\n"
         "\nfull.ostrel.test.\t1H IN TXT\t\"v=spf1 -all\" \"second\"\n"
         "\nfull.ostrel.test.\t1H IN CAA\t0 issue \"ca.ostrel.test\"\n"
         "\nfull.ostrel.test.\t1H IN AAAA\t2001:db8::20\n"},
        {{"ostrel.test", "--type", "SOA,NS", "--tcp"}, 0,
         "Start DNS Lookup\nHost: ostrel.test\n"
         "\nostrel.test.\t\t1H IN SOA\tns1.ostrel.test. root.ostrel.test. 1 60 60 60 60\n"
         "\nostrel.test.\t\t1H IN NS\tns1.ostrel.test.\n"},
        {{"_sip._tcp.ostrel.test", "--type", "SRV", "--server", "127.0.0.1:53"}, 0,
         "Start DNS Lookup\nHost: _sip._tcp.ostrel.test\n"
         "\n_sip._tcp.ostrel.test.\t1H IN SRV\t10 20 5060 sip.ostrel.test.\n"},
        // The records of the A answer include the alias it went through.
        {{"alias.ostrel.test", "--type", "CNAME,A", "--server", "127.0.0.1"}, 0,
         "Start DNS Lookup\nHost: alias.ostrel.test\n"
         "\nalias.ostrel.test.\t1H IN CNAME\tfull.ostrel.test.\n"
         "\nalias.ostrel.test.\t1H IN CNAME\tfull.ostrel.test.\nfull.ostrel.test.\t1H IN A\t\t198.51.100.20\n"},
        {{"198.51.100.10", "-x"}, 0,
         "Start DNS Lookup\nHost: 198.51.100.10\n\n10.100.51.198.in-addr.arpa.  1H IN PTR  two-a.ostrel.test.\n"},
        {{"2001:db8::20", "-x", "--tcp"}, 0,
         "Start DNS Lookup\nHost: 2001:db8::20\n\n" + ip6Name + "  1H IN PTR  full.ostrel.test.\n"},
        {{"x.fail.ostrel.test"}, 1, noResponseBlock("x.fail.ostrel.test", "SERVFAIL") + "\n"},
        {{"x.dead.ostrel.test", "--type", "A"}, 1, noResponseBlock("x.dead.ostrel.test", "time-out") + "\n"},
        {{"full.ostrel.test", "--type", "A", "--server", "127.0.0.1:5999"}, 1,
         noResponseBlock("full.ostrel.test", "time-out") + "\n"},
        {{"full.ostrel.test", "--type", "SRV"}, 1, noResponseBlock("full.ostrel.test", "no records") + "\n"},
        {{"missing.ostrel.test", "--type", "PTR"}, 1, noResponseBlock("missing.ostrel.test", kNoSuchName) + "\n"},
        {{"example.com", "--type", "MX"}, 1, noResponseBlock("example.com", kRefused) + "\n"},
    };
    for (const OptionCase &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Run text = cli(c.args);
        EXPECT_EQ(text.status, c.status);
        EXPECT_EQ(withEachPartSorted(text.out).toStdString(), c.expected.toStdString());
        const Run json = cli(c.args + QStringList{"--json"});
        EXPECT_EQ(json.status, c.status);
        EXPECT_EQ(schemaProblems(json.out, QStringLiteral("dns"), 2), "");
    }
}

// Options that cannot be used say why and exit 2 before anything is asked or stored.
TEST_F(DnsLookupInNamespace, BadOptionsAreRefused)
{
    const QStringList cases[] = {
        {"full.ostrel.test", "-x"},
        {"full.ostrel.test", "--type", "A,BOGUS"},
        {"full.ostrel.test", "--type", ""},
        {"full.ostrel.test", "--server", "ns.ostrel.test"},
        {"full.ostrel.test", "--server", "127.0.0.1:0"},
        {"full.ostrel.test", "--server", "2001:db8::53:99999"},
    };
    const QString history = cli({}, QStringLiteral("history")).out;
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Run run = cli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out.toStdString(), "");
        EXPECT_TRUE(run.err.contains("usage: ostrel-cli dns")) << run.err.toStdString();
    }
    EXPECT_EQ(cli({}, QStringLiteral("history")).out, history) << "no task was stored";
}

// The options are stored with the task: its rerun asks the same again.
TEST_F(DnsLookupInNamespace, RerunAsksWithTheTasksOptions)
{
    const Run first = cli({"full.ostrel.test", "--type", "TXT", "--tcp"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QString id = QJsonDocument::fromJson(cli({"--json"}, QStringLiteral("history")).out.split(u'\n').constFirst().toUtf8())
                           .object()
                           .value("id")
                           .toVariant()
                           .toString();
    const Run rerun = cli({"rerun", id}, QStringLiteral("history"));
    EXPECT_EQ(rerun.status, 0) << rerun.err.toStdString();
    EXPECT_EQ(rerun.out.toStdString(), first.out.toStdString());
    EXPECT_TRUE(rerun.out.contains("IN TXT")) << rerun.out.toStdString();
}

TEST_F(DnsLookupInNamespace, OneEngineLooksUpOnlyOnce)
{
    const std::vector<Event> events = lookUp({ "two-a.ostrel.test", "full.ostrel.test" });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].text.startsWith("Start DNS Lookup\nHost: two-a.ostrel.test\n")) << events[0].text.toStdString();
}

TEST_F(DnsLookupInNamespace, CancelledLookupDeliversNothing)
{
    EXPECT_TRUE(lookUp({ "--cancel", "two-a.ostrel.test" }).empty());
}

// `ostrel-cli dns` against a server whose answers end in a TSIG record that claims more
// than the message holds: only the A records are printed, and a lookup that got no A,
// AAAA or MX record exits 1.
class DnsHostileServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to create network namespaces";
        ASSERT_TRUE(m_home.isValid());
        m_tag = QStringLiteral("ostrel-tsig-%1").arg(::getpid());
        m_net = std::make_unique<ScriptedNamespaces>(OSTREL_NETNS_DNS, m_tag);
        ASSERT_TRUE(m_net->build());
        m_server.start(QStringLiteral("ip"), { "netns", "exec", m_tag, "/usr/bin/python3", OSTREL_DNS_TSIG_SERVER });
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        ASSERT_EQ(m_server.readLine(), "ready\n") << m_server.readAllStandardError().toStdString();
    }
    void TearDown() override
    {
        m_server.kill();
        m_server.waitForFinished();
        m_net.reset();
    }

    struct Run
    {
        int status;
        QString out;
    };
    Run dns(const QString &name)
    {
        QProcess cli;
        cli.start(QStringLiteral("ip"), { "netns", "exec", m_tag, "env", "OSTREL_HOME=" + m_home.path(),
                                          QStringLiteral(OSTREL_CLI), "dns", name });
        EXPECT_TRUE(cli.waitForFinished(60000));
        return { cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()) };
    }

    QTemporaryDir m_home;
    QString m_tag;
    std::unique_ptr<ScriptedNamespaces> m_net;
    QProcess m_server;
};

TEST_F(DnsHostileServer, PrintsOnlyTheAskedForRecords)
{
    const Run found = dns("a.ostrel.test");
    EXPECT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.contains("Host: a.ostrel.test\n\na.ostrel.test.\t\t1M IN A\t\t192.0.2.1\n\n\n"))
        << found.out.toStdString();
    EXPECT_FALSE(found.out.contains("TSIG")) << found.out.toStdString();

    const Run none = dns("b.ostrel.test");
    EXPECT_EQ(none.status, 1) << "no A, AAAA or MX record came";
    EXPECT_FALSE(none.out.contains("TSIG")) << none.out.toStdString();
}
