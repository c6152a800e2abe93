// DNS lookups against a real DNS server: dnsmasq inside a network namespace made by the
// test (scripts/netns-dns.sh). The lookups run in dns_lookup_probe, started inside the
// namespace with `ip netns exec`, which puts the namespace's resolv.conf in place of the
// machine's, so no query ever reaches a real DNS server.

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
// not exist, and names outside it are refused (the server has no upstream).
const QStringList kRecords = {
    "--local=/ostrel.test/",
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

const QString kNoSuchName = QStringLiteral("no such name");
const QString kServerFailed = QStringLiteral("the DNS server did not answer or failed");
const QString kRefused = QStringLiteral("the DNS server refused the query, or the name is not valid");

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
        // A numeric address is a name like any other: no reverse lookup. It lies outside
        // the server's zone, and the server has nowhere to ask.
        LookupCase { "198.51.100.10", noResponseBlock("198.51.100.10", kServerFailed) },
        // Not DNS names at all: an empty label, a label of 64 bytes, a name of 300 bytes.
        LookupCase { "two-a..ostrel.test", noResponseBlock("two-a..ostrel.test", kRefused) },
        LookupCase { kLongLabelName, noResponseBlock(kLongLabelName, kRefused) },
        LookupCase { kLongName, noResponseBlock(kLongName, kRefused) }),
    [](const ::testing::TestParamInfo<LookupCase> &info) { return std::to_string(info.index); });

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
