// RDAP: the bootstrap files' checks and look-ups, the answers as text, and `ostrel-cli
// whois --rdap` against a local HTTPS server (a self-signed certificate the test trusts
// through OSTREL_TEST_CA_CERTIFICATES) whose fixture bootstrap files name its own paths
// as the registry: a referral to the registrar, addresses and AS numbers, refused
// redirects, a body past the cap and a bootstrap file that is not valid.
#include "engines/CRdapBootstrap.h"
#include "engines/CRdapText.h"
#include "support/CliProcess.h"
#include "support/HttpFixture.h"
#include "support/JsonSchemaCheck.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using Kind = CRdapBootstrap::Kind;

QByteArray bootstrap(const QByteArray &services)
{
    return R"({"version": "1.0", "publication": "2026-12-01T00:00:00Z", "services": [)" + services + "]}";
}

TEST(RdapBootstrap, OnlyWellFormedFilesAreValid)
{
    struct Case
    {
        const char *what;
        Kind kind;
        QByteArray file;
        bool valid;
    };
    const Case cases[] = {
        {"domains", Kind::Domain, bootstrap(R"([["test", "example"], ["https://rdap.test/"]])"), true},
        {"an HTTP-only service is kept but never asked", Kind::Domain,
         bootstrap(R"([["test"], ["http://rdap.test/"]])"), true},
        {"IPv4 blocks", Kind::IPv4, bootstrap(R"([["192.0.2.0/24"], ["https://rdap.test/"]])"), true},
        {"an IPv6 block in the IPv4 file", Kind::IPv4, bootstrap(R"([["2001:db8::/32"], ["https://rdap.test/"]])"), false},
        {"AS ranges", Kind::Autnum, bootstrap(R"([["64496-64511", "65551"], ["https://rdap.test/"]])"), true},
        {"a reversed AS range", Kind::Autnum, bootstrap(R"([["64511-64496"], ["https://rdap.test/"]])"), false},
        {"another version", Kind::Domain,
         R"({"version": "2.0", "services": [[["test"], ["https://rdap.test/"]]]})", false},
        {"a service without URLs", Kind::Domain, bootstrap(R"([["test"], []])"), false},
        {"a key that is not text", Kind::Domain, bootstrap(R"([[7], ["https://rdap.test/"]])"), false},
        {"not JSON", Kind::Domain, "<html>", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CRdapBootstrap::isValid(c.file, c.kind), c.valid) << c.what;
}

TEST(RdapBootstrap, TheClosestEntryWithHttpsNamesTheService)
{
    const QByteArray domains = bootstrap(R"([["test"], ["https://tld.test/rdap"]],)"
                                         R"([["co.test"], ["http://plain.test/", "https://sld.test/"]],)"
                                         R"([["insecure"], ["http://plain.test/"]])");
    const QByteArray blocks = bootstrap(R"([["192.0.0.0/8"], ["https://wide.test/"]],)"
                                        R"([["192.0.2.0/24"], ["https://narrow.test/"]])");
    struct Case
    {
        QString query;
        const QByteArray &file;
        QStringList bases;
        QString path;
    };
    const Case cases[] = {
        {"Example.TEST.", domains, {"https://tld.test/rdap/"}, "domain/example.test"},
        {"shop.co.test", domains, {"https://sld.test/"}, "domain/shop.co.test"},
        {"example.insecure", domains, {}, "domain/example.insecure"},
        {"example.other", domains, {}, "domain/example.other"},
        {"bücher.test", domains, {"https://tld.test/rdap/"}, "domain/xn--bcher-kva.test"},
        {"192.0.2.77", blocks, {"https://narrow.test/"}, "ip/192.0.2.77"},
        {"192.0.3.1", blocks, {"https://wide.test/"}, "ip/192.0.3.1"},
        {"198.51.100.1", blocks, {}, "ip/198.51.100.1"},
    };
    for (const Case &c : cases) {
        const auto query = CRdapBootstrap::queryFor(c.query);
        ASSERT_TRUE(query) << c.query.toStdString();
        EXPECT_EQ(query->path, c.path);
        EXPECT_EQ(CRdapBootstrap::baseUrls(c.file, *query), c.bases) << c.query.toStdString();
    }
    EXPECT_EQ(CRdapBootstrap::queryFor("AS64500")->path, "autnum/64500");
    EXPECT_EQ(CRdapBootstrap::queryFor("2001:DB8::1")->path, "ip/2001:db8::1");
    EXPECT_FALSE(CRdapBootstrap::queryFor("a/b.test"));
}

// The shipped copy is valid, so a query works offline from the first start.
TEST(RdapBootstrap, ShippedFilesAreValid)
{
    for (const Kind kind : {Kind::Domain, Kind::IPv4, Kind::IPv6, Kind::Autnum}) {
        QFile file(":/rdap/" + CRdapBootstrap::fileName(kind));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_TRUE(CRdapBootstrap::isValid(file.readAll(), kind)) << file.fileName().toStdString();
    }
}

// The shipped copy is IANA's whole registry, not a sample: names under gTLDs and ccTLDs,
// addresses and AS numbers of each regional registry go straight to their own service.
TEST(RdapBootstrap, ShippedFilesNameEachRegistrysService)
{
    const struct
    {
        const char *query;
        const char *base;
    } cases[] = {
        {"example.com", "https://rdap.verisign.com/com/v1/"},
        {"example.org", "https://rdap.publicinterestregistry.org/rdap/"},
        {"example.dev", "https://www.registry.google/rdap/"},
        {"example.fr", "https://rdap.nic.fr/"},
        {"example.co.uk", "https://rdap.nominet.uk/uk/"},
        {"example.xn--p1acf", "https://api.rdap.nic.xn--p1acf/"},
        {"41.0.0.1", "https://rdap.afrinic.net/rdap/"},
        {"1.1.1.1", "https://rdap.apnic.net/"},
        {"8.8.8.8", "https://rdap.arin.net/registry/"},
        {"193.0.6.139", "https://rdap.db.ripe.net/"},
        {"200.1.1.1", "https://rdap.lacnic.net/rdap/"},
        {"2a00:1450::1", "https://rdap.db.ripe.net/"},
        {"2800:3f0::1", "https://rdap.lacnic.net/rdap/"},
        {"AS3333", "https://rdap.db.ripe.net/"},
        {"AS15169", "https://rdap.arin.net/registry/"},
        {"AS37100", "https://rdap.afrinic.net/rdap/"},
    };
    for (const auto &c : cases) {
        const auto query = CRdapBootstrap::queryFor(QString::fromLatin1(c.query));
        ASSERT_TRUE(query) << c.query;
        QFile file(":/rdap/" + CRdapBootstrap::fileName(query->kind));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(CRdapBootstrap::baseUrls(file.readAll(), *query), QStringList{QString::fromLatin1(c.base)}) << c.query;
    }
}

const QByteArray kRegistryDomain = R"({
  "objectClassName": "domain", "ldhName": "EXAMPLE.TEST", "handle": "D1-TEST",
  "status": ["client transfer prohibited", "active"],
  "events": [{"eventAction": "registration", "eventDate": "2001-02-03T04:05:06Z"},
             {"eventAction": "expiration", "eventDate": "2031-02-03T04:05:06Z"}],
  "nameservers": [{"objectClassName": "nameserver", "ldhName": "NS1.EXAMPLE.TEST"}],
  "secureDNS": {"delegationSigned": false},
  "entities": [{"objectClassName": "entity", "roles": ["registrar"],
                "publicIds": [{"type": "IANA Registrar ID", "identifier": "9999"}],
                "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Example Registrar"]]],
                "entities": [{"roles": ["abuse"], "vcardArray": ["vcard", [["fn", {}, "text", "Abuse Desk"],
                              ["email", {}, "text", "abuse@registrar.test"]]]}]}],
  "links": [{"rel": "self", "href": "https://registry.test/domain/EXAMPLE.TEST", "type": "application/rdap+json"},
            {"rel": "related", "href": "@REFERRAL@", "type": "application/rdap+json"}]
})";

const char *const kRegistryText = "Domain Name: EXAMPLE.TEST\n"
                                  "Handle: D1-TEST\n"
                                  "Status: client transfer prohibited, active\n"
                                  "Registration: 2001-02-03T04:05:06Z\n"
                                  "Expiration: 2031-02-03T04:05:06Z\n"
                                  "Name Server: NS1.EXAMPLE.TEST\n"
                                  "DNSSEC: unsigned\n"
                                  "Registrar: Example Registrar\n"
                                  "  ID: IANA Registrar ID 9999\n"
                                  "Abuse: Abuse Desk\n"
                                  "  Email: abuse@registrar.test\n";

TEST(RdapText, DomainAnswerAsLines)
{
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray(kRegistryDomain).replace("@REFERRAL@", "https://registrar.test/domain/example.test")).object();
    EXPECT_EQ(CRdapText::render(answer).toStdString(), kRegistryText);
    EXPECT_EQ(CRdapText::referral(answer), QUrl("https://registrar.test/domain/example.test"));
    // A referral to plain HTTP is not followed.
    const QJsonObject plain = QJsonDocument::fromJson(QByteArray(kRegistryDomain).replace("@REFERRAL@", "http://registrar.test/x")).object();
    EXPECT_FALSE(CRdapText::referral(plain).isValid());
}

// ostrel-cli whois --rdap against the local HTTPS registry.
class RdapCommand : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(m_server.listening());
        qputenv("OSTREL_TEST_CA_CERTIFICATES", m_server.certificateFile().toUtf8());
        const QByteArray base = m_server.url("/").toString().toUtf8();
        m_server.setAnswerFor("/bootstrap/dns.json", 200, bootstrap(R"([["test"], [")" + base + R"(registry/"]])"));
        m_server.setAnswerFor("/bootstrap/ipv4.json", 200, bootstrap(R"([["192.0.2.0/24"], [")" + base + R"(registry/"]])"));
        m_server.setAnswerFor("/bootstrap/asn.json", 200, bootstrap(R"([["64496-64511"], [")" + base + R"(registry/"]])"));
        m_server.setAnswerFor("/registry/domain/example.test", 200,
                              QByteArray(kRegistryDomain).replace("@REFERRAL@", base + "registrar/domain/example.test"));
        m_server.setAnswerFor("/registrar/domain/example.test", 200,
                              R"({"objectClassName": "domain", "ldhName": "example.test",
                                  "events": [{"eventAction": "last changed", "eventDate": "2026-01-01T00:00:00Z"}],
                                  "remarks": [{"title": "Registrar", "description": ["Sold by Example Registrar."]}]})");
        m_server.setAnswerFor("/registry/ip/192.0.2.1", 200,
                              R"({"objectClassName": "ip network", "handle": "NET-192-0-2-0-1",
                                  "startAddress": "192.0.2.0", "endAddress": "192.0.2.255", "name": "TEST-NET-1",
                                  "type": "ASSIGNMENT", "country": "ZZ"})");
        m_server.setAnswerFor("/registry/autnum/64500", 200,
                              R"({"objectClassName": "autnum", "handle": "AS64500", "startAutnum": 64496,
                                  "endAutnum": 64511, "name": "DOC-AS"})");
        m_server.setAnswerFor("/registry/domain/missing.test", 404,
                              R"({"errorCode": 404, "title": "Not Found"})");
        m_server.setAnswerFor("/registry/domain/moved.test", 301, "",
                              "Location: " + m_server.url("/registry/domain/example.test").toString().toUtf8().replace("https:", "http:") + "\r\n");
        m_server.setAnswerFor("/registry/domain/secure-move.test", 302, "",
                              "Location: " + base + "registry/domain/example.test\r\n");
        ASSERT_EQ(runCli({"settings", "whois/rdap_bootstrap_url", QString::fromUtf8(base + "bootstrap/")}).status, 0);
    }
    void TearDown() override
    {
        qunsetenv("OSTREL_TEST_CA_CERTIFICATES");
        TempHomeTest::TearDown();
    }

    HttpFixture m_server{true};
};

TEST_F(RdapCommand, AnswersAsTextAndJson)
{
    const QString registry = QString::fromLatin1(kRegistryText);
    struct Case
    {
        QString query;
        int status;
        QString text;   // what standard output starts with
    };
    const Case cases[] = {
        // The registry refers to the registrar, whose text follows.
        {"example.test", 0, registry + "\nDomain Name: example.test\nLast changed: 2026-01-01T00:00:00Z\n"
                                       "Remark: Registrar: Sold by Example Registrar.\n"},
        {"192.0.2.1", 0, "Network: 192.0.2.0 - 192.0.2.255\nName: TEST-NET-1\nType: ASSIGNMENT\nCountry: ZZ\n"
                         "Handle: NET-192-0-2-0-1\n"},
        {"AS64500", 0, "AS Numbers: 64496 - 64511\nName: DOC-AS\nHandle: AS64500\n"},
        // A redirect within HTTPS is followed.
        {"secure-move.test", 0, registry},
        {"missing.test", 1, "The RDAP server answered HTTP 404.\nError: 404 Not Found\n"},
        {"moved.test", 1, "A redirect to a non-HTTPS address was refused.\n"},
        // The fixture bootstrap holds no other TLD, and the shipped one no .invalid.
        {"example.invalid", 1, "No RDAP service is known for example.invalid.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const CliResult text = runCli({"whois", c.query, "--rdap"});
        EXPECT_EQ(text.status, c.status) << text.err.toStdString();
        EXPECT_TRUE(text.out.startsWith(c.text)) << text.out.toStdString();
        const CliResult json = runCli({"whois", c.query, "--rdap", "--json"});
        EXPECT_EQ(json.status, c.status);
        EXPECT_EQ(schemaProblems(json.out, QStringLiteral("whois")), "");
    }
    // The fetched bootstrap files were checked and kept for the next queries.
    EXPECT_TRUE(QFile::exists(home() + "/Caches/.rdap/dns.json"));
    EXPECT_EQ(runCli({"whois", "example.test", "--server", "127.0.0.1", "--rdap"}).status, 2);
}

TEST_F(RdapCommand, ReferralIsAskedAfterTheRegistry)
{
    const CliResult json = runCli({"whois", "example.test", "--rdap", "--json"});
    const QStringList lines = json.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << json.out.toStdString();
    EXPECT_TRUE(lines[0].contains("registry/domain/example.test") && lines[0].contains("\"referred\":false")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("registrar/domain/example.test") && lines[1].contains("\"referred\":true")) << lines[1].toStdString();
}

TEST_F(RdapCommand, BodyPastTheCapIsRefused)
{
    m_server.setAnswerFor("/registry/domain/huge.test", 200,
                          "{\"objectClassName\": \"domain\", \"remarks\": \"" + QByteArray(3 * 1024 * 1024, 'x') + "\"}");
    const CliResult result = runCli({"whois", "huge.test", "--rdap"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith("The RDAP answer is larger than 2048 KiB.")) << result.out.left(200).toStdString();
}

// A fetched bootstrap file that is not valid is not kept; the shipped one serves.
TEST_F(RdapCommand, InvalidBootstrapIsNotUsed)
{
    m_server.setAnswerFor("/bootstrap/dns.json", 200, R"({"version": "1.0", "services": [[["test"], "oops"]]})");
    const CliResult result = runCli({"whois", "example.test", "--rdap"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith("No RDAP service is known for example.test.")) << result.out.toStdString();
    EXPECT_FALSE(QFile::exists(home() + "/Caches/.rdap/dns.json"));
}

// The choice of RDAP is stored with the task: its rerun asks over RDAP again.
TEST_F(RdapCommand, RerunAsksOverRdapAgain)
{
    const CliResult first = runCli({"whois", "example.test", "--rdap"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const CliResult rerun = runCli({"history", "rerun", "1"});
    EXPECT_EQ(rerun.status, 0) << rerun.err.toStdString();
    EXPECT_TRUE(rerun.out.startsWith(QString::fromLatin1(kRegistryText))) << rerun.out.toStdString();
}

// A port-43 query that gives nothing (here: nothing listens on 127.0.0.9) offers RDAP;
// an answer does not.
TEST_F(RdapCommand, Port43FailureOffersRdap)
{
    const CliResult failed = runCli({"whois", "example.test", "--server", "127.0.0.9"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.contains("--rdap")) << failed.err.toStdString();
    const CliResult rdap = runCli({"whois", "example.test", "--rdap"});
    EXPECT_FALSE(rdap.err.contains("--rdap")) << rdap.err.toStdString();
}

} // namespace
