// SSDP/UPnP identification without a network: the M-SEARCH datagram, the answer's
// LOCATION, which locations may be fetched, the device description, the bound on probes
// running at once, and a probe that the test guard keeps off the machine's network.
#include "lan/CBoundedRuns.h"
#include "lan/CUpnpProbe.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kAnswer = "HTTP/1.1 200 OK\r\n"
                           "CACHE-CONTROL: max-age=1800\r\n"
                           "EXT:\r\n"
                           "LOCATION: http://192.168.1.20:49152/description.xml\r\n"
                           "ST: upnp:rootdevice\r\n"
                           "USN: uuid:1::upnp:rootdevice\r\n"
                           "\r\n";

TEST(SsdpAnswer, LocationOfAnAnswer)
{
    const QString good = QStringLiteral("http://192.168.1.20:49152/description.xml");
    struct Case
    {
        const char *name;
        QByteArray answer;
        QString location;   // empty: none
    };
    const Case cases[] = {
        {"a device's answer", kAnswer, good},
        {"line feeds alone, names in any case, no space",
         "HTTP/1.1 200 OK\nlocation:http://192.168.1.20:49152/description.xml\nST: upnp:rootdevice\n\n", good},
        {"no reason phrase, no empty line at the end",
         "HTTP/1.0 200\r\nLocation:   http://192.168.1.20:49152/description.xml   ", good},
        {"a body after the header block is not read",
         "HTTP/1.1 200 OK\r\nEXT:\r\n\r\nLOCATION: http://192.168.1.20:49152/description.xml\r\n", ""},
        {"not found", QByteArray(kAnswer).replace("200 OK", "404 Not Found"), ""},
        {"a request, not an answer", QByteArray(kAnswer).replace("HTTP/1.1 200 OK", "NOTIFY * HTTP/1.1"), ""},
        {"another protocol", QByteArray(kAnswer).replace("HTTP/1.1", "RTSP/1.0"), ""},
        {"no location", QByteArray(kAnswer).replace("LOCATION", "X-LOCATION"), ""},
        {"two locations", QByteArray(kAnswer).replace("EXT:", "LOCATION: http://192.168.1.21/d.xml"), ""},
        {"a line that is no header", QByteArray(kAnswer).replace("EXT:", "EXT"), ""},
        {"a header without a name", QByteArray(kAnswer).replace("EXT:", ": x"), ""},
        {"a relative location", QByteArray(kAnswer).replace("http://192.168.1.20:49152", ""), ""},
        {"a location without a host", QByteArray(kAnswer).replace("http://192.168.1.20:49152/", "urn:x"), ""},
        {"a location that is no URL", QByteArray(kAnswer).replace("192.168.1.20", "192 168"), ""},
        {"an empty location", QByteArray(kAnswer).replace("http://192.168.1.20:49152/description.xml", ""), ""},
        {"a location past its cap",
         QByteArray(kAnswer).replace("description.xml", QByteArray(CUpnpProbe::kMaxLocationLength, 'd')), ""},
        {"an answer past its cap",
         QByteArray(kAnswer).replace("EXT:", "X-PAD: " + QByteArray(CUpnpProbe::kMaxReplyBytes, 'p')), ""},
        {"nothing", "", ""},
        {"a bare line end", "\r\n", ""},
        {"zero bytes", QByteArray(64, '\0'), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl location = CUpnpProbe::locationInReply(c.answer);
        EXPECT_EQ(location.isValid() ? location.toString() : QString(), c.location);
    }
}

TEST(SsdpAnswer, OnlyPlainHttpOnTheDeviceItselfIsFetched)
{
    const QHostAddress device(QStringLiteral("192.168.1.20"));
    struct Case
    {
        QString location;
        QHostAddress device;
        bool fetched;
    };
    const Case cases[] = {
        {"http://192.168.1.20:49152/description.xml", device, true},
        {"http://192.168.1.20/description.xml", device, true},
        {"http://192.168.1.21:49152/description.xml", device, false},
        {"http://127.0.0.1:49152/description.xml", device, false},
        {"https://192.168.1.20/description.xml", device, false},
        {"ftp://192.168.1.20/description.xml", device, false},
        {"http://admin@192.168.1.20/description.xml", device, false},
        {"http://tv.lan/description.xml", device, false},
        {"http://192.168.1.20/description.xml", QHostAddress(), false},
        {"http://[fe80::1]:49152/description.xml", QHostAddress(QStringLiteral("fe80::1")), true},
        {"http://[fe80::2]:49152/description.xml", QHostAddress(QStringLiteral("fe80::1")), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CUpnpProbe::isFetchable(QUrl(c.location), c.device), c.fetched) << c.location.toStdString();
}

TEST(SsdpAnswer, SearchAsksTheDeviceForRootDevices)
{
    EXPECT_EQ(CUpnpProbe::searchRequest(QHostAddress(QStringLiteral("192.168.1.20"))),
              "M-SEARCH * HTTP/1.1\r\nHOST: 192.168.1.20:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 1\r\n"
              "ST: upnp:rootdevice\r\n\r\n");
    EXPECT_TRUE(CUpnpProbe::searchRequest(QHostAddress(QStringLiteral("fe80::1"))).contains("HOST: [fe80::1]:1900\r\n"));
}

const QByteArray kDescription = R"(<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
  <specVersion><major>1</major><minor>0</minor></specVersion>
  <device>
    <deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>
    <friendlyName>Home router</friendlyName>
    <manufacturer>Acme</manufacturer>
    <modelName>R 7000</modelName>
    <deviceList><device>
      <friendlyName>WAN device</friendlyName><manufacturer>Other</manufacturer><modelName>W 1</modelName>
    </device></deviceList>
  </device>
</root>)";

TEST(UpnpDescription, RootDeviceOfADescription)
{
    const CUpnpDescription router {"Home router", "Acme", "R 7000"};
    struct Case
    {
        const char *name;
        QByteArray document;
        CUpnpDescription want;
    };
    const Case cases[] = {
        {"a router's description", kDescription, router},
        {"the embedded device listed first",
         R"(<root><device><deviceList><device><friendlyName>WAN</friendlyName></device></deviceList>
            <friendlyName>Home router</friendlyName><manufacturer>Acme</manufacturer>
            <modelName>R 7000</modelName></device></root>)",
         router},
        {"white space collapsed, references read, CDATA read",
         "<root><device><friendlyName>\n  Living\tRoom \n TV </friendlyName>"
         "<manufacturer>A&amp;B &#x41;</manufacturer><modelName><![CDATA[X<1>]]></modelName></device></root>",
         {"Living Room TV", "A&B A", "X<1>"}},
        {"a value missing", "<root><device><friendlyName>NAS</friendlyName></device></root>", {"NAS", "", ""}},
        {"the first of two values", "<root><device><modelName>a</modelName><modelName>b</modelName></device></root>",
         {"", "", "a"}},
        {"a value past its cap",
         "<root><device><friendlyName>" + QByteArray(1000, 'n') + "</friendlyName></device></root>",
         {QString(CUpnpDescription::kMaxValueLength, u'n'), "", ""}},
        {"the document cut off after the root device",
         "<root><device><friendlyName>NAS</friendlyName></device><URLBase>http://", {"NAS", "", ""}},
        {"the document cut off inside the root device", "<root><device><friendlyName>NAS</friendlyName><modelN", {}},
        {"an unclosed value", "<root><device><friendlyName>NAS</device></root>", {}},
        {"a document type with an entity",
         R"(<?xml version="1.0"?><!DOCTYPE root [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;">]>
            <root><device><friendlyName>&b;&b;&b;</friendlyName></device></root>)",
         {}},
        {"a document type with an outside entity",
         R"(<!DOCTYPE root [<!ENTITY x SYSTEM "file:///etc/passwd">]><root><device><friendlyName>&x;</friendlyName>
            </device></root>)",
         {}},
        {"an undeclared entity", "<root><device><friendlyName>&x;</friendlyName></device></root>", {}},
        {"another root element", "<scpd><device><friendlyName>NAS</friendlyName></device></scpd>", {}},
        {"a root without a device", "<root><specVersion/></root>", {}},
        {"not XML", "HTTP/1.1 200 OK", {}},
        {"nothing", "", {}},
        {"a document past its cap",
         QByteArray(kDescription).replace("</root>", "<!--" + QByteArray(CUpnpDescription::kMaxDocumentBytes, 'x') + "--></root>"),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CUpnpDescription found = CUpnpDescription::fromDocument(c.document);
        EXPECT_EQ(found.friendlyName, c.want.friendlyName);
        EXPECT_EQ(found.manufacturer, c.want.manufacturer);
        EXPECT_EQ(found.modelName, c.want.modelName);
    }
}

// In the machine's own network namespace the guard keeps every probe from sending: each
// still gets its one empty answer, later, and more probes than may run at once all end.
// Two places: the third job waits for an end; a job that ends inside its start gives
// its place straight to the next.
TEST(BoundedRuns, AtMostTheLimitRunAndTheRestStartInOrder)
{
    CBoundedRuns runs(2);
    std::vector<int> started;
    const auto job = [&](int number, bool endsAtOnce = false) {
        return [&, number, endsAtOnce] {
            started.push_back(number);
            if (endsAtOnce)
                runs.ended();
        };
    };
    runs.add(job(1));
    runs.add(job(2));
    runs.add(job(3, true));
    runs.add(job(4));
    runs.add(job(5));
    EXPECT_EQ(started, std::vector<int>({1, 2}));
    runs.ended();
    EXPECT_EQ(started, std::vector<int>({1, 2, 3, 4}));
    runs.ended();
    runs.ended();
    EXPECT_EQ(started, std::vector<int>({1, 2, 3, 4, 5}));
}

using UpnpProbe = TempHomeTest;

TEST_F(UpnpProbe, GuardedProbesAnswerEmptyOnceEach)
{
    qputenv("OSTREL_TEST_GUARD", "1");
    CUpnpProbe probe;
    const int probes = CUpnpProbe::kMaxRunning * 2 + 1;
    std::vector<int> answers(size_t(probes), 0);
    bool allEmpty = true;
    for (int i = 0; i < probes; ++i) {
        const QString address = i == 0 ? QStringLiteral("not an address") : QStringLiteral("198.51.100.%1").arg(i);
        probe.probe(address, [&, i](const CUpnpDescription &description) {
            ++answers[size_t(i)];
            allEmpty = allEmpty && description.isEmpty();
        });
    }
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 0), probes) << "answers come later, not inside probe()";
    ASSERT_TRUE(waitFor([&] { return probe.isIdle(); }));
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 1), probes);
    EXPECT_TRUE(allEmpty);
}

} // namespace
