// The SSDP/UPnP probe on the LAN of namespaces (scripts/netns-lan.sh), from the client's
// namespace: a stand-in device (support/ssdp_device.py) in a host's namespace answers the
// M-SEARCH and serves its description over HTTP. Nothing leaves the test's namespaces.
#include "lan/CUpnpProbe.h"
#include "net/LanNetns.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kTv = QStringLiteral("198.18.7.243");        // host a
const QString kPrinter = QStringLiteral("198.18.7.244");   // host n
const QString kSilent = QStringLiteral("198.18.7.245");    // host s: nothing listens
constexpr int kHttpPort = 8080;

QString descriptionUrl(const QString &host)
{
    return QStringLiteral("http://%1:%2/description.xml").arg(host).arg(kHttpPort);
}

class UpnpProbeNetns : public LanNetns
{
protected:
    void TearDown() override
    {
        for (auto &[host, device] : m_devices) {
            device->kill();
            device->waitForFinished();
        }
        LanNetns::TearDown();
    }

    // Starts the stand-in device in a host's namespace; its LOCATION names location.
    void startDevice(const char *host, const QString &location, const QString &mode = "description",
                     const QString &redirect = QString())
    {
        auto device = std::make_unique<QProcess>();
        device->start(QStringLiteral("ip"), {"netns", "exec", ns(host), "env", "REDIRECT_URL=" + redirect,
                                             "/usr/bin/python3", OSTREL_SSDP_DEVICE, location,
                                             QString::number(kHttpPort), mode});
        while (!device->canReadLine() && device->waitForReadyRead(10000)) {
        }
        ASSERT_EQ(device->readLine(), "ready\n") << device->readAllStandardError().toStdString();
        m_devices[host] = std::move(device);
    }
    // What the device has seen so far, one event a line.
    QString eventsOf(const char *host) const { return QString::fromUtf8(m_devices.at(host)->readAllStandardOutput()); }

    // Probes the addresses at once; each one's answer, once all are in.
    std::map<QString, CUpnpDescription> probeAll(const QStringList &addresses)
    {
        std::map<QString, CUpnpDescription> found;
        std::map<QString, int> answers;
        for (const QString &address : addresses) {
            m_probe.probe(address, [&, address](const CUpnpDescription &description) {
                found[address] = description;
                ++answers[address];
            });
        }
        EXPECT_TRUE(waitFor([&] { return m_probe.isIdle(); }, 10000));
        // Past every probe's time-out: still one answer each.
        QTest::qWait(CUpnpProbe::kTimeoutMs + 200);
        for (const QString &address : addresses)
            EXPECT_EQ(answers[address], 1) << address.toStdString();
        return found;
    }

    CUpnpProbe m_probe;
    std::map<std::string, std::unique_ptr<QProcess>> m_devices;
};

TEST_F(UpnpProbeNetns, DeviceTellsItsNameMakerAndModel)
{
    ASSERT_NO_FATAL_FAILURE(startDevice("a", descriptionUrl(kTv)));
    enterClient();
    const auto found = probeAll({kTv, kPrinter, kSilent});
    EXPECT_EQ(found.at(kTv), (CUpnpDescription {"Living Room TV", "Acme & Sons", "Vista 55"}));
    EXPECT_TRUE(found.at(kPrinter).isEmpty()) << "no SSDP there";
    EXPECT_TRUE(found.at(kSilent).isEmpty());
    EXPECT_EQ(eventsOf("a").toStdString(), "search 198.18.7.242\nget /description.xml\n");
}

// A LOCATION on another host is never fetched, nor is a redirect to it followed; neither
// is a document past the size cap read.
TEST_F(UpnpProbeNetns, OnlyTheDevicesOwnDescriptionIsRead)
{
    struct Case
    {
        const char *name;
        QString location, mode;
        bool asksDevice;
    };
    const Case cases[] = {
        {"location on another host", descriptionUrl(kPrinter), "description", false},
        {"location by name", QStringLiteral("http://printer.lan:%1/description.xml").arg(kHttpPort), "description",
         false},
        {"https location", QStringLiteral("https://%1:%2/description.xml").arg(kTv).arg(kHttpPort), "description",
         false},
        {"redirect to another host", descriptionUrl(kTv), "redirect", true},
        {"document past the cap", descriptionUrl(kTv), "huge", true},
    };
    // The other host serves a description too: any request there would be seen.
    ASSERT_NO_FATAL_FAILURE(startDevice("n", descriptionUrl(kPrinter)));
    enterClient();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startDevice("a", c.location, c.mode, descriptionUrl(kPrinter)));
        const auto found = probeAll({kTv});
        EXPECT_TRUE(found.at(kTv).isEmpty());
        EXPECT_EQ(eventsOf("a").toStdString(),
                  c.asksDevice ? "search 198.18.7.242\nget /description.xml\n" : "search 198.18.7.242\n");
        EXPECT_EQ(eventsOf("n").toStdString(), "");
        m_devices.at("a")->kill();
        m_devices.at("a")->waitForFinished();
        m_devices.erase("a");
    }
}

} // namespace
