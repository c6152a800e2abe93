#include "CliLan.h"

#include "CliApp.h"
#include "CliUsage.h"
#include "ConsoleToolSession.h"
#include "JsonLines.h"
#include "TerminalText.h"
#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"
#include "lan/CLanScanWrapper.h"
#include "lan/CLanTestGuard.h"
#include "screens/CLanScanViewController.h"

#include <QEventLoop>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>

namespace {

QString networkName(const CNetworkNode &network)
{
    if (!network.displayName.isEmpty())
        return network.displayName;
    if (!network.ssid.isEmpty())
        return network.ssid;
    return LocalizedStrings::text(QStringLiteral("LanScanView_Network_Type_No_Network_Key"));
}

CToolEvent deviceEvent(const CNetDeviceNode &device)
{
    return CToolEvent("device")
        .add("address", device.ipAddress)
        .add("other_addresses", device.multiIPAddressArr.value_or(QStringList()))
        .add("mac", device.macAddress)
        .add("name", device.netbiosName)
        .add("vendor", device.vendor)
        .add("display_name", device.displayName)
        .add("note", device.displayNote)
        .add("active", device.active)
        .add("first_seen", device.firstReloadTime)
        .add("last_seen", device.lastReloadTime);
}

// A network's record; its devices too when withDevices.
JsonObject networkJson(const CNetworkNode &network, bool withDevices)
{
    JsonObject object;
    object.add("name", networkName(network))
        .add("ssid", network.ssid)
        .add("bssid", network.bSSID)
        .add("kind", network.netType == CNetworkNode::NetworkTypeWired ? QStringLiteral("wired")
                                                                       : QStringLiteral("wireless"))
        .add("interface", network.networkInterface)
        .add("local_address", network.networkCurrentLocalIP)
        .add("router", network.networkRouterIP)
        .add("note", network.displayNote)
        .add("discovered", network.discoveredTime)
        .add("last_scan", network.reloadTime)
        .add("devices_found", network.reloadNodeCount)
        .add("devices_known", network.totalNodeCount());
    if (withDevices) {
        QList<JsonObject> devices;
        for (const DeviceNodePtr &device : network.nodeArr)
            devices.append(JsonObject().add(deviceEvent(*device)));
        object.add("devices", devices);
    }
    return object;
}

// The LAN scan screen's part on a terminal: the record saved when the scan begins and
// ends, the progress line, one line per device found (or, with --json, one JSON line per
// device and the summary with the network).
class ConsoleLanScan : public CLanScanDelegate
{
public:
    ConsoleLanScan(NetworkNodePtr network, bool json) : m_network(std::move(network))
    {
        m_console.setMuted(json);
        if (json)
            m_json = std::make_unique<JsonRunOutput>();
    }

    void CLanScanBeginning(CLanScanWrapper *) override { CLanScanViewController::saveNetworkNode(*m_network); }
    void CLanScanProgress(CLanScanWrapper *, float progress) override
    {
        m_console.showProgressLine(QStringLiteral("%1%").arg(qRound(progress * 100)));
    }
    void CLanScanGetNode(CLanScanWrapper *, CNetDeviceNode *node) override
    {
        if (m_json)
            m_json->event(deviceEvent(*node));
        // A device's names come from the network: one line each, whatever they hold.
        m_console.appendTranscriptText(TerminalText::line(QStringLiteral("%1  %2  %3  %4")
                                                              .arg(node->ipAddress, -15)
                                                              .arg(node->macAddress, node->vendor, node->netbiosName)
                                                              .trimmed()) + u'\n');
    }
    void CLanScanFinished(CLanScanWrapper *) override
    {
        m_console.clearProgressLine();
        CLanScanViewController::saveNetworkNode(*m_network);
        m_console.appendTranscriptText(u'\n' + m_network->description());
        m_console.finish();
        if (m_json)
            m_json->summary(nullptr, JsonObject().add("network", networkJson(*m_network, false)));
        m_finished = true;
        m_loop.quit();
    }

    void waitForTheEnd()
    {
        if (!m_finished)
            m_loop.exec();
    }

private:
    NetworkNodePtr m_network;
    ConsoleToolSession m_console;
    std::unique_ptr<JsonRunOutput> m_json;
    QEventLoop m_loop;
    bool m_finished = false;
};

void refuseInTheMachinesNamespace(const char *what)
{
    std::fprintf(stderr, "ostrel-cli: %s refused: OSTREL_TEST_GUARD is set in the machine's own network namespace\n",
                 what);
}

// A command's arguments without --json; json says whether it was there.
QStringList withoutJson(QStringList args, bool *json)
{
    *json = args.removeAll(QStringLiteral("--json")) > 0;
    return args;
}

} // namespace

int CliLan::lanscan(const QStringList &allArgs)
{
    bool json = false;
    if (!withoutJson(allArgs, &json).isEmpty())
        return CliUsage::badCall(QStringLiteral("lanscan"));
    if (CLanTestGuard::refuses()) {
        refuseInTheMachinesNamespace("lanscan");
        return 1;
    }
    CliApp::launch();
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    QEventLoop refreshed;
    QObject::connect(engine, &CLanScanWrapper::currentNetworkUpdated, &refreshed, &QEventLoop::quit);
    engine->updateCurrentNetwork();
    refreshed.exec();
    if (!engine->hasWirelessNetwork() || engine->currentNetworkNode()->networkCurrentLocalIP.isEmpty()) {
        std::fprintf(stderr, "ostrel-cli: %s\n",
                     qPrintable(LocalizedStrings::text(QStringLiteral("LanScanView_Network_Type_No_Network_Key"))));
        return 1;
    }
    ConsoleLanScan console(engine->currentNetworkNode(), json);
    engine->scanNetworkWithDelegate(&console);
    console.waitForTheEnd();
    return 0;
}

int CliLan::networks(const QStringList &allArgs)
{
    bool json = false;
    if (!withoutJson(allArgs, &json).isEmpty())
        return CliUsage::badCall(QStringLiteral("networks"));
    CliApp::launch();
    CNetworkNode::SavedArchives archives = CNetworkNode::savedNetworks();
    QList<NetworkNodePtr> &saved = archives.networks;
    std::sort(saved.begin(), saved.end(), [](const NetworkNodePtr &a, const NetworkNodePtr &b) {
        return std::pair(networkName(*a), a->bSSID) < std::pair(networkName(*b), b->bSSID);
    });
    ConsoleToolSession console;
    for (const NetworkNodePtr &network : saved) {
        if (json) {
            JsonLines::print(networkJson(*network, true));
            continue;
        }
        const QString lastScan = network->reloadTime.isValid()
            ? CustomDate::stringFromDate(network->reloadTime, CustomDate::kDisplayPattern) : QStringLiteral("-");
        console.appendTranscriptText(TerminalText::line(QStringLiteral("%1  %2  last scan %3  devices %4/%5")
                                                            .arg(networkName(*network), network->bSSID, lastScan)
                                                            .arg(network->reloadNodeCount)
                                                            .arg(network->totalNodeCount()))
                                     + u'\n');
    }
    // The text of the app's alert, a line each.
    for (const CNetworkNode::UnreadableArchive &file : archives.unreadable)
        JsonLines::printProblem(LocalizedStrings::format(QStringLiteral("Alert_Read_Failed_Key"), file.path, file.reason));
    return archives.unreadable.isEmpty() ? 0 : 1;
}

int CliLan::wol(const QStringList &allArgs)
{
    bool json = false;
    const QStringList args = withoutJson(allArgs, &json);
    if (args.size() != 2)
        return CliUsage::badCall(QStringLiteral("wol"));
    const QString &address = args[0];
    const QString &hardwareAddress = args[1];
    in_addr parsed {};
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &parsed) != 1) {
        JsonLines::printProblem(QStringLiteral("\"%1\" is not an IPv4 address").arg(address));
        return 2;
    }
    // Said here, escaped, rather than by the engine.
    if (const QString problem = CLanScanWrapper::hardwareAddressProblem(hardwareAddress); !problem.isEmpty()) {
        JsonLines::printProblem(problem);
        return 2;
    }
    const bool sent = CLanScanWrapper::wakeOnLanIP(address, hardwareAddress) == 0;
    if (json) {
        JsonRunOutput output;
        output.event(sent ? CToolEvent("wake").add("address", address).add("mac", hardwareAddress)
                          : CToolEvent::error(QStringLiteral("the wake-on-LAN packet could not be sent")));
        output.summary();
    }
    // The engine has said why on standard error.
    return sent ? 0 : 1;
}
