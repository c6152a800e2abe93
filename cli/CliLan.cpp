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
#include "platform/CUserDefaults.h"
#include "platform/ui/CLanScanListUI.h"
#include "screens/CLanScanViewController.h"

#include <QEventLoop>
#include <QSet>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>

namespace {

CToolEvent deviceEvent(const CNetDeviceNode &device)
{
    return CToolEvent("device")
        .add("address", device.ipAddress)
        .add("other_addresses", device.multiIPAddressArr.value_or(QStringList()))
        .add("ipv6_addresses", device.ipv6Addresses)
        .add("mac", device.macAddress)
        .add("name", device.names.dnsName)
        .add("mdns_name", device.names.mdnsName)
        .add("mdns_services", device.names.mdnsServices)
        .add("netbios_name", device.names.netbiosName)
        .add("netbios_workgroup", device.names.netbiosWorkgroup)
        .add("upnp_name", device.names.upnpFriendlyName)
        .add("upnp_maker", device.names.upnpManufacturer)
        .add("upnp_model", device.names.upnpModel)
        .add("vendor", device.vendor)
        .add("display_name", device.displayName)
        .add("note", device.displayNote)
        .add("active", device.active)
        .add("local", device.isLocalDevice)
        .add("first_seen", device.firstReloadTime)
        .add("last_seen", device.lastReloadTime);
}

// A network's record; its devices too when withDevices.
JsonObject networkJson(const CNetworkNode &network, bool withDevices)
{
    JsonObject object;
    object.add("name", CLanScanViewController::shownNetworkName(network))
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

// The LAN scan screen's list on a terminal: a line for each device as the scan finds it
// (with --json, a JSON line), the progress line while the overlay is up, and the
// network's description (with --json, the summary with the network) when the overlay
// goes at the scan's end.
class ConsoleLanScanView : public CLanScanListUI
{
public:
    ConsoleLanScanView(const CLanScanViewController &screen, bool json) : m_screen(screen)
    {
        m_console.setMuted(json);
        if (json)
            m_json = std::make_unique<JsonRunOutput>();
    }

    // A device turns active when the scan finds it: each is shown then, once.
    void reloadData() override
    {
        for (const DeviceNodePtr &device : m_screen.networkNode->nodeArr) {
            if (device->isActive() && !m_shown.contains(device.get())) {
                m_shown.insert(device.get());
                showDevice(*device);
            }
        }
    }
    void showProgress(const QString &) override
    {
        m_shown.clear();
        m_overlayShown = true;
    }
    void setProgress(float progress) override
    {
        if (m_overlayShown)
            m_console.showProgressLine(QStringLiteral("%1%").arg(qRound(progress * 100)));
    }
    void hideProgress() override
    {
        m_overlayShown = false;
        const CNetworkNode &network = *m_screen.networkNode;
        m_console.appendTranscriptText(u'\n' + network.description());
        m_console.finish();
        if (m_json)
            m_json->summary(nullptr, JsonObject().add("network", networkJson(network, false)));
        m_loop.quit();
    }

    void waitForTheEnd()
    {
        if (m_screen.isScanning())
            m_loop.exec();
    }

private:
    void showDevice(const CNetDeviceNode &device)
    {
        if (m_json)
            m_json->event(deviceEvent(device));
        // A device's names come from the network: one line each, whatever they hold.
        const QString name = device.names.bestName();
        m_console.appendTranscriptText(TerminalText::line(QStringLiteral("%1  %2  %3  %4")
                                                              .arg(device.ipAddress, -15)
                                                              .arg(device.macAddress, device.vendor, name)
                                                              .trimmed()) + u'\n');
    }

    const CLanScanViewController &m_screen;
    ConsoleToolSession m_console;
    std::unique_ptr<JsonRunOutput> m_json;
    QSet<const CNetDeviceNode *> m_shown;   // in this scan
    bool m_overlayShown = false;
    QEventLoop m_loop;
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

// The milliseconds of "--pace MS" within the setting's bounds; 0 without the option,
// nothing when the arguments are anything else.
std::optional<int> paceOf(const QStringList &args)
{
    if (args.isEmpty())
        return 0;
    bool isNumber = false;
    const int pace = args.size() == 2 && args[0] == QLatin1String("--pace") ? args[1].toInt(&isNumber) : 0;
    if (!isNumber || pace < CUserDefaults::kMinSweepIntervalMs || pace > CUserDefaults::kMaxSweepIntervalMs)
        return std::nullopt;
    return pace;
}

} // namespace

int CliLan::lanscan(const QStringList &allArgs)
{
    bool json = false;
    const std::optional<int> pace = paceOf(withoutJson(allArgs, &json));
    if (!pace)
        return CliUsage::badCall(QStringLiteral("lanscan"));
    if (CLanTestGuard::refuses()) {
        refuseInTheMachinesNamespace("lanscan");
        return 1;
    }
    CliApp::launch();
    CLanScanViewController screen;
    ConsoleLanScanView view(screen, json);
    screen.setListUI(&view);
    // Loading the screen refreshes the current network; its answer is awaited here, as the
    // app's menu has it before the LAN row is chosen.
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    if (*pace)
        engine->setProbeIntervalMs(*pace);
    QEventLoop refreshed;
    QObject::connect(engine, &CLanScanWrapper::currentNetworkUpdated, &refreshed, &QEventLoop::quit);
    screen.viewDidLoad();
    refreshed.exec();
    if (!engine->hasWirelessNetwork() || engine->currentNetworkNode()->networkCurrentLocalIP.isEmpty()) {
        std::fprintf(stderr, "ostrel-cli: %s\n",
                     qPrintable(LocalizedStrings::text(QStringLiteral("LanScanView_Network_Type_No_Network_Key"))));
        return 1;
    }
    // Loaded before the answer, the screen holds the engine's first record, never scanned:
    // as on a first visit, it scans the current network as it appears.
    screen.viewDidAppear();
    view.waitForTheEnd();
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
    const auto order = [](const NetworkNodePtr &network) {
        return std::pair(CLanScanViewController::shownNetworkName(*network), network->bSSID);
    };
    std::sort(saved.begin(), saved.end(),
              [&order](const NetworkNodePtr &a, const NetworkNodePtr &b) { return order(a) < order(b); });
    ConsoleToolSession console;
    for (const NetworkNodePtr &network : saved) {
        if (json) {
            JsonLines::print(networkJson(*network, true));
            continue;
        }
        const QString lastScan = network->reloadTime.isValid()
            ? CustomDate::stringFromDate(network->reloadTime, CustomDate::kDisplayPattern) : QStringLiteral("-");
        const QString name = CLanScanViewController::shownNetworkName(*network);
        console.appendTranscriptText(TerminalText::line(QStringLiteral("%1  %2  last scan %3  devices %4/%5")
                                                            .arg(name, network->bSSID, lastScan)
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
