#include "CLanScanViewController.h"

#include "CLanNetworkViewController.h"
#include "CLanScanDetailViewController.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CAppDelegate.h"
#include "lan/CLanScanWrapper.h"
#include "platform/CNotificationCenter.h"
#include "platform/ui/CLanScanUI.h"

#include <QDir>

namespace {

CLanScanWrapper *engine()
{
    return CLanScanWrapper::sharedLanScanAgent();
}

// An alert shown at once, outside the queue; it lives until it is dismissed.
class ImmediateAlert : public CAlertViewDelegate
{
public:
    void show(std::unique_ptr<CAlertView> alert)
    {
        m_alert = std::move(alert);
        m_alert->delegate = this;
        m_alert->show();
    }
    void alertViewDidDismissWithButtonIndex(CAlertView *alert, int) override
    {
        if (m_alert.get() == alert)
            m_alert.reset();
    }

private:
    std::unique_ptr<CAlertView> m_alert;
};

bool isLocationEnabled()
{
    const CAppDelegate *delegate = CAppDelegate::sharedDelegate();
    return delegate && delegate->isLocationEnabled();
}

// Other networks were scanned before when the archive folder holds anything but the
// current network's file.
bool hasOtherSavedNetworks(const QString &currentFileName)
{
    const QStringList entries = QDir(CNetworkNode::archiveFolder())
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries.size() > 1 || (entries.size() == 1 && entries.constFirst() != currentFileName);
}

} // namespace

CLanScanViewController::CLanScanViewController(NetworkNodePtr network)
    : networkNode(std::move(network)), m_receiver(std::make_unique<QObject>())
{
    // A detail beside this screen (the tablet's detail area) or above it (the phone's
    // stack, which does not tell a screen that it shows again) changed the records.
    CNotificationCenter::defaultCenter()->addObserver(
        m_receiver.get(), CLanScanDetailViewController::kDetailChangedNotification, [this] { reloadData(); });
}

CLanScanViewController::~CLanScanViewController() = default;

void CLanScanViewController::setUI(CLanScanUI *ui)
{
    m_ui.setWhole(ui);
}

void CLanScanViewController::setListUI(CLanScanListUI *ui)
{
    m_ui.setPart(ui);
}

bool CLanScanViewController::checkScanAllowed()
{
    if (!isLocationEnabled()) {
        static ImmediateAlert alert;
        alert.show(CAlertView::withKeys(QStringLiteral("Alert_Title_Error_Key"),
                                        QStringLiteral("Alert_No_Location_Service_Key"),
                                        QStringLiteral("Alert_Button_Ok_Key")));
        return false;
    }
    if (!engine()->hasWirelessNetwork()) {
        auto alert = CAlertView::withKeys(QStringLiteral("Alert_Title_Error_Key"),
                                          QStringLiteral("Alert_Reachability_No_Wifi_Key"),
                                          QStringLiteral("Alert_Button_Ok_Key"));
        alert->tag = kAlertTagNoWifi;
        CAlertViewManager::sharedInstance()->registration(std::move(alert));
        return false;
    }
    return true;
}

std::shared_ptr<CViewController> CLanScanViewController::lanEntryScreen()
{
    if (!checkScanAllowed())
        return nullptr;
    const QString fileName = CNetworkNode::archiveFileName(engine()->currentNetworkNode()->bSSID);
    if (hasOtherSavedNetworks(fileName))
        return std::make_shared<CLanNetworkViewController>();
    return std::make_shared<CLanScanViewController>();
}

QString CLanScanViewController::ageText(const QDateTime &time, const QDateTime &now)
{
    const qint64 seconds = time.secsTo(now);
    struct Unit
    {
        qint64 length;
        const char *oneKey;
        const char *manyKey;
    };
    static constexpr Unit kUnits[] = {
        {31556926, "LanScanView_Time_Year_Ago_Key", "LanScanView_Time_Years_Ago_Key"},
        {86400, "LanScanView_Time_Day_Ago_Key", "LanScanView_Time_Days_Ago_Key"},
        {3600, "LanScanView_Time_Hour_Ago_Key", "LanScanView_Time_Hours_Ago_Key"},
        {60, "LanScanView_Time_Minute_Ago_Key", "LanScanView_Time_Minutes_Ago_Key"},
    };
    for (const Unit &unit : kUnits) {
        const qint64 count = seconds / unit.length;
        if (count == 1)
            return LocalizedStrings::text(QLatin1String(unit.oneKey));
        if (count >= 2)
            return LocalizedStrings::format(QLatin1String(unit.manyKey), count);
    }
    return QString();
}

void CLanScanViewController::showCurrentNetwork()
{
    engine()->updateCurrentNetwork();
    networkNode = engine()->currentNetworkNode();
}

void CLanScanViewController::viewDidLoad()
{
    engine()->updateCurrentNetwork();
    if (!networkNode)
        networkNode = engine()->currentNetworkNode();
    if (m_ui.part())
        m_ui->setProgress(0);
}

void CLanScanViewController::viewDidAppear()
{
    reloadData();
    if (rejoinRunningScan() || networkNode->reloadTime.isValid())
        return;
    networkNode = engine()->currentNetworkNode();
    startScan();
}

void CLanScanViewController::viewWillDisappear()
{
    clearHighlights();
    if (scanDetailVC && m_ui.whole())
        m_ui.whole()->closeDetailScreen(scanDetailVC.get());
}

void CLanScanViewController::didSelectRowAtIndex(int row)
{
    if (row < 0 || row >= deviceCount())
        return;
    clearHighlights();
    const DeviceNodePtr device = networkNode->nodeArr.at(row);
    device->highlight = true;
    openDetail(device);
    reloadData();
}

void CLanScanViewController::headerClick()
{
    clearHighlights();
    reloadData();
    openDetail(nullptr);
}

void CLanScanViewController::openDetail(const DeviceNodePtr &device)
{
    scanDetailVC = std::make_shared<CLanScanDetailViewController>(networkNode, device);
    if (m_ui.whole())
        m_ui.whole()->showDetailScreen(scanDetailVC);
}

void CLanScanViewController::refreshButtonClick()
{
    showCurrentNetwork();
    startScan();
}

void CLanScanViewController::startScan()
{
    if (checkScanAllowed())
        engine()->scanNetworkWithDelegate(this);
}

bool CLanScanViewController::rejoinRunningScan()
{
    if (m_scanning || networkNode != engine()->currentNetworkNode() || !engine()->rejoinScan(this))
        return false;
    m_scanning = true;
    showOverlay(engine()->scanProgress());
    return true;
}

void CLanScanViewController::showOverlay(float progress)
{
    if (!m_ui.part())
        return;
    m_ui->setProgress(progress);
    m_ui->showProgress(LocalizedStrings::text(QStringLiteral("HUD_Title_Scanning_Key")));
}

void CLanScanViewController::reloadData()
{
    if (m_ui.part())
        m_ui->reloadData();
}

void CLanScanViewController::clearHighlights()
{
    if (!networkNode)
        return;
    for (const DeviceNodePtr &node : networkNode->nodeArr)
        node->highlight = false;
}

QString CLanScanViewController::title() const
{
    return LocalizedStrings::text(QStringLiteral("LanScanView_Title_Key"));
}

QString CLanScanViewController::shownNetworkName(const CNetworkNode &network)
{
    if (!network.displayName.isEmpty())
        return network.displayName;
    if (!network.ssid.isEmpty())
        return network.ssid;
    return LocalizedStrings::text(QStringLiteral("LanScanView_Network_Type_No_Network_Key"));
}

QString CLanScanViewController::networkKindText() const
{
    const QString key = networkNode->kindLabelKey();
    return key.isEmpty() ? QString() : LocalizedStrings::text(key);
}

QString CLanScanViewController::resultCountText() const
{
    return QStringLiteral("%1/%2").arg(networkNode->reloadNodeCount).arg(networkNode->totalNodeCount());
}

QString CLanScanViewController::ageLabelText(const QDateTime &now) const
{
    const QString age = networkNode->reloadTime.isValid() ? ageText(networkNode->reloadTime, now) : QString();
    return age.isEmpty() ? LocalizedStrings::text(QStringLiteral("LanScanView_Time_Now_Key")) : age;
}

CLanScanViewController::DeviceRow CLanScanViewController::deviceRow(int row) const
{
    const CNetDeviceNode &node = *networkNode->nodeArr.at(row);
    DeviceRow shown;
    shown.address = node.ipAddress;
    shown.hardwareAddress = node.shownMACAddress();
    shown.name = node.shownName();
    shown.vendor = node.vendor;
    shown.active = node.isActive();
    shown.highlighted = node.highlight;
    if (node.isLocalDevice || node.ipAddress == networkNode->networkCurrentLocalIP)
        shown.icon = DeviceIcon::Local;
    else if (node.ipAddress == networkNode->networkRouterIP)
        shown.icon = DeviceIcon::Router;
    return shown;
}

void CLanScanViewController::saveNetworkNode(const CNetworkNode &network)
{
    const QString path = CNetworkNode::archivePath(network.bSSID);
    if (!path.isEmpty() && !network.coverSaveToFile())
        CAlertViewManager::sharedInstance()->reportFailedSave(path);
}

void CLanScanViewController::CLanScanBeginning(CLanScanWrapper *)
{
    m_scanning = true;
    showOverlay(0);
    saveNetworkNode(*networkNode);
    reloadData();
}

void CLanScanViewController::CLanScanProgress(CLanScanWrapper *, float progress)
{
    if (m_ui.part())
        m_ui->setProgress(progress);
}

void CLanScanViewController::CLanScanGetNode(CLanScanWrapper *, CNetDeviceNode *)
{
    reloadData();
    CLanScanUI *screen = m_ui.whole();
    if (screen && networkNode->reloadNodeCount > 0 && networkNode->totalNodeCount() >= networkNode->reloadNodeCount)
        screen->scrollToRow(int(networkNode->reloadNodeCount) - 1);
}

void CLanScanViewController::CLanScanFinished(CLanScanWrapper *)
{
    m_scanning = false;
    if (m_ui.part())
        m_ui->hideProgress();
    reloadData();
    saveNetworkNode(*networkNode);
    if (scanDetailVC)
        scanDetailVC->refresshData();
    CAppDelegate::askForReview();
}
