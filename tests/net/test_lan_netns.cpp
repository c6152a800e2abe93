// The LAN scan on a LAN of namespaces the test builds (scripts/netns-lan.sh): a gateway
// with a bridge and a DNS server, answering hosts (one with a listed vendor prefix, one
// with a reverse name), a silent host, and the client that scans. The sweeps run in the
// client's namespace only, through `ip netns exec` for the CLI (which also puts the
// namespace's resolv.conf in place) or with the test's main thread moved there.
#include "lan/CLanTestGuard.h"
#include "platform/CUserDefaults.h"
#include "net/LanNetns.h"
#include "support/CliProcess.h"
#include "support/FailingFolder.h"
#include "support/LanFixtures.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

QString localHostName()
{
    return QSysInfo::machineHostName().section(u'.', 0, 0);
}

TEST_F(LanNetns, SweepFindsTheDevicesAndARescanMerges)
{
    const CliResult first = cliInClient({"lanscan"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QStringList lines = first.out.split('\n');
    // The scanning machine first, under its host name.
    EXPECT_EQ(lines.first(), "198.18.7.242     02:4F:53:00:00:42    " + localHostName()) << first.out.toStdString();
    EXPECT_TRUE(lines.contains("198.18.7.241     02:4F:53:00:00:01")) << first.out.toStdString();
    EXPECT_TRUE(lines.contains("198.18.7.243     00:1A:2B:00:00:43  Ayecom Technology Co., Ltd."));
    EXPECT_TRUE(lines.contains("198.18.7.244     02:4F:53:00:00:44    printer"));
    EXPECT_FALSE(first.out.contains("198.18.7.245")) << "the silent host";
    EXPECT_TRUE(first.out.contains("Network: 198.18.7.0/24\nName: eth0\nGateway MAC Address: " + kGatewayMac + "\n"));

    NetworkNodePtr saved = CNetworkNode::loadSavedFile(kGatewayMac);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->netType, quint64(CNetworkNode::NetworkTypeWired));
    EXPECT_EQ(saved->networkCurrentLocalIP, "198.18.7.242");
    EXPECT_EQ(saved->networkMACAddress, "02:4F:53:00:00:42");
    EXPECT_EQ(saved->networkRouterIP, "198.18.7.241");
    EXPECT_EQ(saved->reloadNodeCount, 4u);
    EXPECT_EQ(addressesOf(*saved), QStringList({"198.18.7.241", "198.18.7.242", "198.18.7.243", "198.18.7.244"}));
    for (const DeviceNodePtr &node : saved->nodeArr) {
        EXPECT_TRUE(node->isActive()) << node->ipAddress.toStdString();
        EXPECT_EQ(node->isLocalDevice, node->ipAddress == "198.18.7.242") << node->ipAddress.toStdString();
    }
    EXPECT_EQ(saved->nodeByIPAddress("198.18.7.242")->macAddress, "02:4F:53:00:00:42");
    // Beside its IPv4 address, a device's IPv6 neighbour of the same hardware address.
    EXPECT_EQ(saved->nodeByIPAddress("198.18.7.243")->ipv6Addresses, QStringList({"fe80::21a:2bff:fe00:43"}));
    EXPECT_TRUE(first.out.contains("IPv6 Address: fe80::21a:2bff:fe00:43\nMAC Address: 00:1A:2B:00:00:43\n"));
    // The scanning machine's own, which no neighbour table holds, from its interface.
    EXPECT_EQ(saved->nodeByIPAddress("198.18.7.242")->ipv6Addresses, QStringList({"fe80::4f:53ff:fe00:42"}));
    EXPECT_EQ(saved->nodeByIPAddress("198.18.7.244")->names.dnsName, "printer");
    EXPECT_TRUE(saved->nodeByIPAddress("198.18.7.243")->names.dnsName.isNull());

    // The user names a device; then one host falls silent and another changes its card.
    const DeviceNodePtr printer = saved->nodeByIPAddress("198.18.7.244");
    printer->displayName = "Printer upstairs";
    printer->displayNote = "toner low";
    ASSERT_TRUE(saved->coverSaveToFile());
    ASSERT_EQ(script({"silence", m_tag, "a"}), 0);
    ASSERT_EQ(script({"set-mac", m_tag, "n", "02:4f:53:00:00:99"}), 0);

    const CliResult second = cliInClient({"lanscan"});
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_FALSE(second.out.split('\n').filter(QRegularExpression("^198\\.18\\.7\\.243 ")).size())
        << second.out.toStdString();
    const NetworkNodePtr merged = CNetworkNode::loadSavedFile(kGatewayMac);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->reloadNodeCount, 3u);
    EXPECT_EQ(merged->discoveredTime, saved->discoveredTime);
    EXPECT_EQ(addressesOf(*merged), addressesOf(*saved));
    const DeviceNodePtr again = merged->nodeByIPAddress("198.18.7.244");
    EXPECT_EQ(again->macAddress, "02:4F:53:00:00:44");   // the first sighting's address stays
    EXPECT_EQ(again->displayName, "Printer upstairs");
    EXPECT_EQ(again->displayNote, "toner low");
    EXPECT_TRUE(again->isActive());
    EXPECT_GT(again->lastReloadTime, printer->lastReloadTime);
    EXPECT_EQ(again->firstReloadTime, printer->firstReloadTime);
    EXPECT_FALSE(merged->nodeByIPAddress("198.18.7.243")->isActive());

    const CliResult networks = cliInClient({"networks"});
    EXPECT_TRUE(networks.out.startsWith("eth0  " + kGatewayMac + "  last scan ")) << networks.out.toStdString();
    EXPECT_TRUE(networks.out.endsWith("devices 3/4\n"));
}

// A device answering multicast DNS and NetBIOS questions is listed under the names it
// gives, each labelled with its source; a device answering neither keeps its reverse name.
TEST_F(LanNetns, DevicesAreNamedByWhatTheyAnswer)
{
    QProcess responder;
    responder.start(QStringLiteral("ip"), {"netns", "exec", ns("a"), "python3", OSTREL_LAN_NAME_RESPONDER, "--mdns-name",
                                           "studio", "--services", "_ipp._tcp,_ssh._tcp,_x-unknown._udp",
                                           "--netbios-name", "STUDIO-PC", "--workgroup", "HOMENET"});
    ASSERT_TRUE(responder.waitForReadyRead(10000)) << responder.readAllStandardError().toStdString();
    ASSERT_EQ(responder.readLine().trimmed(), "ready");
    QProcess upnpDevice;   // the printer describes itself over SSDP and HTTP
    upnpDevice.start(QStringLiteral("ip"), {"netns", "exec", ns("n"), "/usr/bin/python3", OSTREL_SSDP_DEVICE,
                                            "http://198.18.7.244:8080/description.xml", "8080"});
    ASSERT_TRUE(upnpDevice.waitForReadyRead(10000)) << upnpDevice.readAllStandardError().toStdString();
    ASSERT_EQ(upnpDevice.readLine().trimmed(), "ready");

    const CliResult scan = cliInClient({"lanscan", "--json"});
    for (QProcess *fixture : {&responder, &upnpDevice}) {
        fixture->kill();
        fixture->waitForFinished();
    }
    ASSERT_EQ(scan.status, 0) << scan.err.toStdString();
    QHash<QString, QJsonObject> devices;
    for (const QString &line : scan.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        if (event.value("type") == "device")
            devices.insert(event.value("address").toString(), event);
    }
    const QJsonObject studio = devices.value("198.18.7.243");
    EXPECT_EQ(studio.value("mdns_name"), "studio") << scan.out.toStdString();
    EXPECT_EQ(studio.value("mdns_services"), QJsonArray({"_ipp._tcp", "_ssh._tcp", "_x-unknown._udp"}));
    EXPECT_EQ(studio.value("netbios_name"), "STUDIO-PC");
    EXPECT_EQ(studio.value("netbios_workgroup"), "HOMENET");
    const QJsonObject printer = devices.value("198.18.7.244");
    EXPECT_EQ(printer.value("name"), "printer");
    EXPECT_EQ(printer.value("mdns_name"), "");
    EXPECT_EQ(printer.value("netbios_name"), "");
    EXPECT_EQ(printer.value("upnp_name"), "Living Room TV");
    EXPECT_EQ(printer.value("upnp_maker"), "Acme & Sons");
    EXPECT_EQ(printer.value("upnp_model"), "Vista 55");
    EXPECT_EQ(studio.value("upnp_name"), "");

    // The device's text, as "Copy text" gives it, from the saved network.
    const NetworkNodePtr saved = CNetworkNode::loadSavedFile(kGatewayMac);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->nodeByIPAddress("198.18.7.243")->shownName(), "studio");
    EXPECT_TRUE(saved->description().contains("Name (mDNS): studio\nServices (mDNS): printer, SSH, _x-unknown._udp\n"
                                              "Name (NetBIOS): STUDIO-PC\nWorkgroup (NetBIOS): HOMENET\n"))
        << saved->description().toStdString();
    EXPECT_TRUE(saved->nodeByIPAddress("198.18.7.244")->description().contains("DNS name: printer\n"));
    EXPECT_TRUE(saved->nodeByIPAddress("198.18.7.244")->description().contains(
        "Name (UPnP): Living Room TV\nMaker (UPnP): Acme & Sons\nModel (UPnP): Vista 55\n"))
        << saved->nodeByIPAddress("198.18.7.244")->description().toStdString();
}

// The guard lets through only namespaces made with `ip netns add`, never the machine's own
// or an unnamed one.
// A scan whose archive cannot be saved still shows its devices, and says the file it
// could not write (at the scan's start and end) and ends with status 1.
TEST_F(LanNetns, LanscanOnAFullDiskSaysTheArchiveWasNotSaved)
{
    FailingFolder folder(FailingFolder::FullDisk, CNetworkNode::archiveFolder());
    if (!folder.skipReason().isEmpty())
        GTEST_SKIP() << folder.skipReason().toStdString();
    ASSERT_TRUE(folder.fail());
    const CliResult scan = cliInClient({"lanscan"});
    EXPECT_EQ(scan.status, 1) << scan.err.toStdString();
    EXPECT_TRUE(scan.out.contains("198.18.7.243")) << scan.out.toStdString();
    const QString saveFailed = "Error: Could not save to " + CNetworkNode::archivePath(kGatewayMac) + ".";
    EXPECT_EQ(scan.err.count(saveFailed), 2) << scan.err.toStdString();
    EXPECT_FALSE(QFile::exists(CNetworkNode::archivePath(kGatewayMac)));
}

// Without a default route there is no network: the scan's answer is awaited, said, and
// nothing is swept or saved.
TEST_F(LanNetns, LanscanWithoutANetworkSaysSoAndSavesNothing)
{
    ASSERT_EQ(ip({"-n", ns("c"), "route", "del", "default"}), 0);
    const CliResult scan = cliInClient({"lanscan"});
    EXPECT_EQ(scan.status, 1);
    EXPECT_EQ(scan.err.toStdString(), "ostrel-cli: No Network\n");
    EXPECT_FALSE(scan.out.contains("198.18.7.")) << scan.out.toStdString();
    EXPECT_TRUE(QDir(CNetworkNode::archiveFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(LanNetns, GuardLetsOnlyNamedNamespacesThrough)
{
    bool refusedUnnamed = false;
    std::thread unnamed([&refusedUnnamed] {
        refusedUnnamed = ::unshare(CLONE_NEWNET) == 0 && CLanTestGuard::refuses();
    });
    unnamed.join();
    EXPECT_TRUE(refusedUnnamed);
    EXPECT_TRUE(CLanTestGuard::refuses());
    enterClient();
    EXPECT_FALSE(CLanTestGuard::refuses());
}

TEST_F(LanNetns, WiredNetworkIsKnownByItsGatewaysHardwareAddress)
{
    enterClient();
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    bool updated = false;
    QObject::connect(engine, &CLanScanWrapper::currentNetworkUpdated, [&updated] { updated = true; });
    engine->updateCurrentNetwork();
    ASSERT_TRUE(waitFor([&] { return updated; }));
    const NetworkNodePtr network = engine->currentNetworkNode();
    EXPECT_TRUE(engine->hasWirelessNetwork());
    EXPECT_EQ(network->bSSID, kGatewayMac);
    EXPECT_EQ(network->ssid, "eth0");
    EXPECT_EQ(network->netType, quint64(CNetworkNode::NetworkTypeWired));
    EXPECT_EQ(network->kindLabelKey(), "LanScanView_Network_Type_Wired_Key");
    EXPECT_EQ(network->networkInterface, "eth0");
    EXPECT_EQ(network->networkCurrentLocalIP, "198.18.7.242");
    EXPECT_EQ(network->networkRouterIP, "198.18.7.241");
    EXPECT_TRUE(network->discoveredTime.isValid());

    // Without a default route there is no current network.
    ASSERT_EQ(ip({"route", "del", "default"}), 0);
    updated = false;
    engine->updateCurrentNetwork();
    ASSERT_TRUE(waitFor([&] { return updated; }));
    EXPECT_FALSE(engine->hasWirelessNetwork());
    EXPECT_TRUE(engine->currentNetworkNode()->networkCurrentLocalIP.isNull());
}

TEST_F(LanNetns, ScanReportsInOrderAndCounts)
{
    enterClient();
    // No route off the LAN: reverse lookups fail at once instead of waiting for a server.
    ASSERT_EQ(ip({"route", "del", "default"}), 0);
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    const NetworkNodePtr network = engine->currentNetworkNode();
    network->networkInterface = "eth0";
    network->networkCurrentLocalIP = "198.18.7.242";
    network->replaceOrAddNode(deviceNode("198.18.7.250"));   // known from an earlier scan

    LanScanRecorder recorder;
    engine->scanNetworkWithDelegate(&recorder);
    EXPECT_TRUE(engine->isScanning());
    ASSERT_TRUE(waitFor([&] { return recorder.finished; }, 10000));
    EXPECT_EQ(engine->baseAddress, "198.18.7.");
    EXPECT_EQ(engine->baseAddressEnd, 240);

    std::vector<QString> progress, nodes;
    for (const QString &event : recorder.events) {
        if (event.startsWith("progress"))
            progress.push_back(event);
        else if (event.startsWith("node"))
            nodes.push_back(event);
    }
    ASSERT_GE(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events.front(), "begin");
    EXPECT_EQ(recorder.events[1], "node 198.18.7.242");   // the scanning machine, before any probe
    EXPECT_EQ(recorder.events.back(), "end");
    ASSERT_EQ(progress.size(), 14u);   // one per host 241 to 254
    EXPECT_EQ(progress.back(), "progress 254");
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end(), [](const QString &a, const QString &b) {
        return a.mid(9).toInt() < b.mid(9).toInt();
    }));
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes, std::vector<QString>({"node 198.18.7.241", "node 198.18.7.242", "node 198.18.7.243",
                                           "node 198.18.7.244"}));
    EXPECT_EQ(network->reloadNodeCount, 4u);
    EXPECT_EQ(addressesOf(*network),
              QStringList({"198.18.7.241", "198.18.7.242", "198.18.7.243", "198.18.7.244", "198.18.7.250"}));
    EXPECT_TRUE(network->nodeByIPAddress("198.18.7.242")->isLocalDevice);
    EXPECT_FALSE(network->nodeByIPAddress("198.18.7.250")->isActive());
    EXPECT_EQ(network->nodeByIPAddress("198.18.7.243")->vendor, "Ayecom Technology Co., Ltd.");
    EXPECT_FALSE(engine->isScanning());
}

// A name server that never answers: the lookups wait on threads of their own, the UI
// thread's event loop keeps turning all through the sweep, and each device is reported,
// without a name, once its lookup's time-out has passed.
TEST_F(LanNetns, SilentNameServerNeverStallsTheEventLoop)
{
    enterClient();
    const auto silentServers = silenceMachineNameServers();
    ASSERT_FALSE(silentServers.empty());
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    const NetworkNodePtr network = engine->currentNetworkNode();
    network->nodeArr.clear();
    network->networkInterface = "eth0";
    network->networkCurrentLocalIP = "198.18.7.242";

    QElapsedTimer clock;
    qint64 lastTick = 0, longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    LanScanRecorder recorder;
    clock.start();
    ticker.start(10);
    engine->scanNetworkWithDelegate(&recorder);
    ASSERT_TRUE(waitFor([&] { return recorder.finished; }, 20000));
    // One lookup on the UI thread would hold it for the resolver's whole wait (seconds).
    EXPECT_LT(longestGap, CDeviceIdentification::kDnsTimeoutMs / 2);
    EXPECT_TRUE(std::any_of(silentServers.begin(), silentServers.end(),
                            [](const auto &server) { return server->hasPendingDatagrams(); }))
        << "the lookups reached the silent name server";
    EXPECT_EQ(addressesOf(*network), QStringList({"198.18.7.241", "198.18.7.242", "198.18.7.243", "198.18.7.244"}));
    EXPECT_TRUE(network->nodeByIPAddress("198.18.7.244")->names.dnsName.isNull());
    EXPECT_EQ(network->reloadNodeCount, 4u);
}

// The fastest pace finds every host; a pace given on the command line wins over the
// setting (at the setting's slowest the sweep would take over two minutes).
TEST_F(LanNetns, FastestPaceFindsEveryHost)
{
    for (const auto &[setting, args] : {std::pair{QStringLiteral("2"), QStringList{"lanscan"}},
                                        std::pair{QStringLiteral("10000"), QStringList{"lanscan", "--pace", "2"}}}) {
        ASSERT_TRUE(CUserDefaults::setValue("lan/sweep_interval_ms", setting));
        const CliResult scan = cliInClient(args);
        ASSERT_EQ(scan.status, 0) << scan.err.toStdString();
        for (const char *address : {"198.18.7.241 ", "198.18.7.242 ", "198.18.7.243 ", "198.18.7.244 "})
            EXPECT_TRUE(scan.out.contains(address)) << address << args.join(' ').toStdString();
    }
}

TEST_F(LanNetns, WakeOnLanReachesAPeer)
{
    enterClient();
    struct Case
    {
        QString address, destination;
    };
    const Case cases[] = {
        {"198.18.7.243", "198.18.7.255"},   // the last octet becomes 255
        {"1.2.3", "255.255.255.255"},        // too short: the limited broadcast
    };
    for (const Case &c : cases) {
        std::atomic<bool> listening = false;
        Received received;
        std::thread listener([&] { received = receiveOneWake(ns("a"), listening); });
        while (!listening)
            std::this_thread::yield();
        EXPECT_EQ(CLanScanWrapper::wakeOnLanIP(c.address, "00:11:22:33:44:55"), 0);
        listener.join();
        EXPECT_EQ(received.destination, c.destination) << c.address.toStdString();
        EXPECT_EQ(received.payload.size(), 102);
        EXPECT_EQ(received.payload, QByteArray(6, char(0xFF)) + QByteArray::fromHex("001122334455").repeated(16));
    }
    const CliResult cli = cliInClient({"wol", "198.18.7.243", "AA:BB:CC:DD:EE:FF"});
    EXPECT_EQ(cli.status, 0) << cli.err.toStdString();
}

} // namespace
