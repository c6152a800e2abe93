#include "CLanScanDetailViewController.h"

#include "CServerEditView.h"
#include "ToolCatalog.h"
#include "platform/ui/CNavigationUI.h"
#include "platform/ui/CServerEditHostUI.h"

#include "CLanScanViewController.h"
#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CTaskItem.h"
#include "platform/CBanner.h"
#include "platform/CNotificationCenter.h"
#include "platform/ui/CLanScanDetailUI.h"

#include <QObject>
#include <QThread>
#include <atomic>

namespace {

QString text(const char *key)
{
    return LocalizedStrings::text(QLatin1String(key));
}

QString dateText(const QDateTime &date)
{
    return CustomDate::stringFromDate(date, CustomDate::kDisplayPattern);
}

// The label key and value of a row that shows a value, by row identifier.
struct ValueRow
{
    const char *identifier;
    const char *labelKey;
};

constexpr ValueRow kNetworkRows[] = {
    {"NetWork", "LanScan_Detail_View_Option_Network_Key"},
    {"BSSID", "LanScan_Detail_View_Option_BSSID_Key"},
    {"Name", "LanScan_Detail_View_Option_Name_Key"},
    {"Discovered", "LanScan_Detail_View_Option_Discovered_Key"},
    {"Changed", "LanScan_Detail_View_Option_Changed_Key"},
};

constexpr ValueRow kDeviceRows[] = {
    {"IP", "LanScan_Detail_View_Option_IPAddress_Key"},
    {"AddtiomalIPs", nullptr},
    {"IPv6", "LanScan_Detail_View_Option_IPv6Address_Key"},
    {"MAC", "LanScan_Detail_View_Option_MACAddress_Key"},
    {"Vendor", "LanScan_Detail_View_Option_Vendor_Key"},
    {"FileServer", "LanScan_Detail_View_Option_FileServer_Key"},
    {"FirstSeen", "LanScan_Detail_View_Option_First_Seen_Key"},
    {"LastUpdate", "LanScan_Detail_View_Option_Last_Update_Key"},
    {"AddServer", "LanScan_Detail_View_Option_Add_Server_Key"},
    {"WOL", "LanScan_Detail_View_Option_WOL_Key"},
    {"Remove", "LanScan_Detail_View_Option_Remove_Key"},
};

// The tools a device's detail opens on its address, in menu order; their rows are named
// "Tool" and the task type.
constexpr int32_t kDeviceTools[] = {TaskTypePing, TaskTypeTraceRoute, TaskTypePortScan};
const QString kToolRowPrefix = QStringLiteral("Tool");

// The rows of a device's names are named "Name:" and the place of the name in its list.
const QString kNameRowPrefix = QStringLiteral("Name:");

// The task type of a tool row; 0 for any other row.
int32_t toolOfRow(const QString &identifier)
{
    return identifier.startsWith(kToolRowPrefix) ? identifier.mid(kToolRowPrefix.size()).toInt() : 0;
}

const char *labelKeyOf(const QString &identifier)
{
    if (const ToolDescriptor *tool = ToolCatalog::toolOfTask(toolOfRow(identifier)))
        return tool->titleKey;
    for (const ValueRow &row : kNetworkRows) {
        if (identifier == QLatin1String(row.identifier))
            return row.labelKey;
    }
    for (const ValueRow &row : kDeviceRows) {
        if (identifier == QLatin1String(row.identifier))
            return row.labelKey;
    }
    return nullptr;
}

bool isActionRow(const QString &identifier)
{
    return toolOfRow(identifier) != 0 || identifier == u"AddServer" || identifier == u"WOL" || identifier == u"Remove";
}

} // namespace

CLanScanDetailViewController::CLanScanDetailViewController(NetworkNodePtr network, DeviceNodePtr device)
    : networkNode(std::move(network)), deviceNode(std::move(device)), networkInfo(!deviceNode),
      m_receiver(std::make_unique<QObject>())
{
}

CLanScanDetailViewController::~CLanScanDetailViewController() = default;

void CLanScanDetailViewController::viewDidLoad()
{
    reloadDataSource();
    showRows();
}

void CLanScanDetailViewController::refresshData()
{
    reloadDataSource();
    showRows();
}

void CLanScanDetailViewController::showRows()
{
    if (!m_ui)
        return;
    m_ui->reloadData();
    const QString &name = networkInfo ? networkNode->displayName : deviceNode->displayName;
    const QString &note = networkInfo ? networkNode->displayNote : deviceNode->displayNote;
    m_ui->setNameAndNote(name, note);
}

void CLanScanDetailViewController::reloadDataSource()
{
    dataInfoArr.clear();
    if (networkInfo) {
        QStringList rows = {"NetWork", "BSSID", "Name", "Discovered"};
        if (networkNode->changedTime.isValid())
            rows << "Changed";
        dataInfoArr << rows;
        return;
    }
    const CNetDeviceNode &device = *deviceNode;
    QStringList rows = {"IP"};
    for (qsizetype i = 0; i < device.multiIPAddressArr.value_or(QStringList()).size(); ++i)
        rows << "AddtiomalIPs";
    for (qsizetype i = 0; i < device.ipv6Addresses.size(); ++i)
        rows << "IPv6";
    rows << "MAC" << "Vendor";
    for (qsizetype i = 0; i < device.shownNames().size(); ++i)
        rows << kNameRowPrefix + QString::number(i);
    if (device.isFileServer)
        rows << "FileServer";
    rows << "NodeIsUp" << "FirstSeen";
    // Seen again a second or more after the first sighting.
    if (qAbs(device.firstReloadTime.msecsTo(device.lastReloadTime)) >= 1000)
        rows << "LastUpdate";
    QStringList actions;
    for (const int32_t taskType : kDeviceTools)
        actions << kToolRowPrefix + QString::number(taskType);
    dataInfoArr << rows << (actions << "AddServer" << "WOL" << "Remove");
}

QString CLanScanDetailViewController::title() const
{
    // The user's own name first, as in the lists.
    if (networkInfo)
        return networkNode->displayName.isEmpty() ? networkNode->ssid : networkNode->displayName;
    const QString name = deviceNode->shownName();
    return name.isEmpty() ? deviceNode->ipAddress : name;
}

int CLanScanDetailViewController::rowCount() const
{
    int count = 0;
    for (const QStringList &group : dataInfoArr)
        count += int(group.size());
    return count;
}

std::optional<CLanScanDetailViewController::RowPlace> CLanScanDetailViewController::rowAt(int index) const
{
    if (index < 0)
        return std::nullopt;
    for (const QStringList &group : dataInfoArr) {
        if (index < group.size())
            return RowPlace{group.at(index), index, int(group.size())};
        index -= int(group.size());
    }
    return std::nullopt;
}

CLanScanDetailViewController::DetailRow CLanScanDetailViewController::row(int index) const
{
    const std::optional<RowPlace> place = rowAt(index);
    if (!place)
        return {};
    DetailRow shown = rowFor(place->identifier, place->position);
    shown.separator = shown.action || place->position == place->groupSize - 1;
    return shown;
}

CLanScanDetailViewController::DetailRow CLanScanDetailViewController::rowFor(const QString &identifier,
                                                                            int position) const
{
    DetailRow shown;
    if (isActionRow(identifier)) {
        shown.label = text(labelKeyOf(identifier));
        shown.action = true;
        shown.height = 44;
        return shown;
    }
    if (identifier == u"NodeIsUp") {
        shown.height = 40;
        shown.labelEmphasised = deviceNode->isActive();
        shown.label = text(shown.labelEmphasised ? "LanScan_Detail_View_Option_Node_UP_Key"
                                                 : "LanScan_Detail_View_Option_Node_Down_Key");
        if (!shown.labelEmphasised && deviceNode->lastReloadTime.isValid())
            shown.value = CLanScanViewController::ageText(deviceNode->lastReloadTime, QDateTime::currentDateTimeUtc());
        return shown;
    }
    if (identifier.startsWith(kNameRowPrefix)) {
        const CDeviceNames::Shown name = deviceNode->shownNames().value(identifier.mid(kNameRowPrefix.size()).toInt());
        shown.label = name.labelKey ? text(name.labelKey) : QString();
        shown.value = name.value;
        return shown;
    }
    if (const char *key = labelKeyOf(identifier))
        shown.label = text(key);
    // Labels that say what the record's value is.
    if (identifier == u"BSSID")
        shown.label = text(networkNode->hardwareAddressLabelKey());
    if (networkInfo) {
        const CNetworkNode &network = *networkNode;
        if (identifier == u"NetWork")
            shown.value = network.networkBlockText();
        else if (identifier == u"BSSID")
            shown.value = network.bSSID;
        else if (identifier == u"Name")
            shown.value = network.ssid;
        else if (identifier == u"Discovered")
            shown.value = dateText(network.discoveredTime);
        else if (identifier == u"Changed")
            shown.value = dateText(network.changedTime);
        return shown;
    }
    const CNetDeviceNode &device = *deviceNode;
    if (identifier == u"IP")
        shown.value = device.ipAddress;
    else if (identifier == u"AddtiomalIPs")
        shown.value = device.multiIPAddressArr.value_or(QStringList()).value(position - 1);
    else if (identifier == u"IPv6")   // after the address and the further addresses
        shown.value =
            device.ipv6Addresses.value(position - 1 - device.multiIPAddressArr.value_or(QStringList()).size());
    else if (identifier == u"MAC")
        shown.value = device.shownMACAddress();
    else if (identifier == u"Vendor")
        shown.value = device.vendor;
    else if (identifier == u"FileServer")
        shown.value = text("Alert_Button_Yes_Key");
    else if (identifier == u"FirstSeen")
        shown.value = dateText(device.firstReloadTime);
    else if (identifier == u"LastUpdate")
        shown.value = dateText(device.lastReloadTime);
    return shown;
}

void CLanScanDetailViewController::copyRowAtIndex(int index)
{
    const std::optional<RowPlace> place = rowAt(index);
    if (!place || isActionRow(place->identifier) || !m_ui)
        return;
    m_ui->setPasteboardText(rowFor(place->identifier, place->position).value);
}

void CLanScanDetailViewController::didSelectRowAtIndex(int index)
{
    const std::optional<RowPlace> place = rowAt(index);
    if (!place || networkInfo)
        return;
    if (const int32_t taskType = toolOfRow(place->identifier))
        runTool(taskType);
    else if (place->identifier == u"AddServer")
        addToServers();
    else if (place->identifier == u"WOL")
        sendWakeOnLan();
    else if (place->identifier == u"Remove")
        askToRemove();
}

void CLanScanDetailViewController::runTool(int32_t taskType)
{
    const ToolDescriptor *tool = ToolCatalog::toolOfTask(taskType);
    if (!tool || !m_navigation)
        return;
    CServerItem device;
    device.strServerURL = deviceNode->ipAddress;
    toolViewController = ToolCatalog::makeServerScreen(*tool, device);
    if (toolViewController)
        m_navigation->showToolScreen(toolViewController);
}

// The server edit panel on the device's address and the name the detail shows: the user
// checks it, adds ports, and saves.
void CLanScanDetailViewController::addToServers()
{
    if (!m_editHost)
        return;
    auto server = std::make_shared<CServerItem>();
    server->strServerURL = deviceNode->ipAddress;
    server->strServerName = title();
    serverEditView = std::make_shared<CServerEditView>(server);
    m_editHost->presentServerEditView(serverEditView);
}

// The send sleeps a second before and after the packet: on a thread of its own, made
// from this one so that it sends from the same network namespace.
void CLanScanDetailViewController::sendWakeOnLan()
{
    if (m_ui)
        m_ui->showProgress(text("HUD_Title_Sending_Key"));
    const CNetDeviceNode device = *deviceNode;
    auto sent = std::make_shared<std::atomic<bool>>(false);
    QThread *thread = QThread::create([device, sent] { *sent = device.sendWakeOnLanPacket(); });
    QObject::connect(thread, &QThread::finished, m_receiver.get(), [this, sent, device] {
        if (m_ui)
            m_ui->hideProgress();
        // The packet has no answer: saying that it left is all the user learns.
        CBanner::show(text(*sent ? "LanScan_Detail_View_WOL_Sent_Key" : "LanScan_Detail_View_WOL_Failed_Key"),
                      device.shownMACAddress(), std::chrono::seconds(3));
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void CLanScanDetailViewController::askToRemove()
{
    auto alert = CAlertView::deletionQuestion(LocalizedStrings::text(QStringLiteral("Alert_Msg_Remove_Node_From_List_Key")), this);
    alert->tag = kAlertTagRemoveNode;
    CAlertViewManager::sharedInstance()->registration(std::move(alert));
}

void CLanScanDetailViewController::alertViewClickedButtonAtIndex(CAlertView *alert, int index)
{
    if (alert->tag == kAlertTagRemoveNode && index == 1)
        removeDevice();
}

void CLanScanDetailViewController::removeDevice()
{
    networkNode->removeNode(*deviceNode);
    CLanScanViewController::saveNetworkNode(*networkNode);
    CNotificationCenter::defaultCenter()->postNotificationName(kDetailChangedNotification);
    if (m_ui)
        m_ui->closeScreen();
}

void CLanScanDetailViewController::saveDispalyNameOrNote()
{
    if (!m_ui)
        return;
    const QString name = m_ui->nameText().trimmed();
    const QString note = m_ui->noteText().trimmed();
    if (networkInfo) {
        networkNode->displayName = name;
        networkNode->displayNote = note;
    } else {
        deviceNode->displayName = name;
        deviceNode->displayNote = note;
    }
    CLanScanViewController::saveNetworkNode(*networkNode);
    CNotificationCenter::defaultCenter()->postNotificationName(kDetailChangedNotification);
    m_ui->reloadData();   // the title follows the new name
}

void CLanScanDetailViewController::viewWillDisappear()
{
    saveDispalyNameOrNote();
}

void CLanScanDetailViewController::shareButtonClick()
{
    const QByteArray description = (networkInfo ? networkNode->description() : deviceNode->description()).toUtf8();
    // A task of no tool kind: its log is named as a LAN scan export and never stored.
    CTaskItem task;
    task.nTaskType = TaskTypeLanScan;
    task.writeLogFile(description);
    const QString file = task.logfilePath();
    if (m_ui && !file.isEmpty())
        m_ui->presentShareSheet(file);
}
