#include "CLanNetworkViewController.h"

#include "CLanScanViewController.h"
#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CAppDelegate.h"
#include "lan/CLanScanWrapper.h"
#include "platform/ui/CLanNetworkUI.h"
#include "platform/ui/CNavigationUI.h"

CLanNetworkViewController::CLanNetworkViewController() : m_receiver(std::make_unique<QObject>())
{
    if (CAppDelegate *app = CAppDelegate::sharedDelegate())
        QObject::connect(app, &CAppDelegate::willEnterForeground, m_receiver.get(),
                         [this] { applicationWillEnterForeground(); });
}

CLanNetworkViewController::~CLanNetworkViewController() = default;

void CLanNetworkViewController::setUI(CLanNetworkUI *list, CNavigationUI *navigation)
{
    m_list = list;
    m_navigation = navigation;
}

QString CLanNetworkViewController::title() const
{
    return LocalizedStrings::text(QStringLiteral("Lan_List_View_Title_Key"));
}

QString CLanNetworkViewController::rowDetailText(const CNetworkNode &network)
{
    QStringList parts;
    if (!network.displayName.isEmpty() && !network.ssid.isEmpty() && network.displayName != network.ssid)
        parts << network.ssid;
    if (network.netType == CNetworkNode::NetworkTypeWired && !network.networkRouterIP.isEmpty())
        parts << LocalizedStrings::format(QStringLiteral("Lan_List_View_Gateway_Key"), network.networkRouterIP);
    if (network.reloadTime.isValid())
        parts << LocalizedStrings::format(QStringLiteral("Lan_List_View_Last_Scan_Key"),
                                          CustomDate::stringFromDate(network.reloadTime, CustomDate::kDisplayPattern));
    return parts.join(QStringLiteral(" \u00b7 "));
}

void CLanNetworkViewController::viewDidAppear()
{
    m_shown = true;
    reloadNetworkList();
    reloadData();
}

void CLanNetworkViewController::applicationWillEnterForeground()
{
    if (!m_shown)
        return;
    reloadNetworkList();
    if (scannedNetworks.size() <= 1) {
        if (m_list)
            m_list->closeScreen();
        return;
    }
    reloadData();
}

void CLanNetworkViewController::viewWillDisappear()
{
    m_shown = false;
    scannedNetworks.clear();
}

void CLanNetworkViewController::reloadData()
{
    if (m_list)
        m_list->reloadData();
}

void CLanNetworkViewController::reloadNetworkList()
{
    scannedNetworks.clear();
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    engine->updateCurrentNetwork();
    // The record before the refresh has answered.
    const NetworkNodePtr current = engine->currentNetworkNode();
    const CNetworkNode::SavedArchives saved = CNetworkNode::savedNetworks(CNetworkNode::archiveFileName(current->bSSID));
    for (const NetworkNodePtr &network : saved.networks) {
        network->selected = network->bSSID == selectedNetworkBSSID;
        scannedNetworks.append(network);
    }
    reportUnreadableArchives(saved.unreadable);
    if (!scannedNetworks.isEmpty() && scannedNetworks.constFirst()->bSSID != current->bSSID)
        scannedNetworks.prepend(current);
}

void CLanNetworkViewController::reportUnreadableArchives(const QList<CNetworkNode::UnreadableArchive> &files)
{
    for (const CNetworkNode::UnreadableArchive &file : files) {
        if (m_saidUnreadable.contains(file.path))
            continue;
        m_saidUnreadable.append(file.path);
        CAlertViewManager::sharedInstance()->reportFailedRead(file.path, file.reason);
    }
}

void CLanNetworkViewController::didSelectRowAtIndex(int row)
{
    if (row < 0 || row >= scannedNetworks.size())
        return;
    for (const NetworkNodePtr &network : std::as_const(scannedNetworks))
        network->selected = false;
    const NetworkNodePtr chosen = scannedNetworks.at(row);
    chosen->selected = true;
    selectedNetworkBSSID = chosen->bSSID;
    lanScanVC = std::make_shared<CLanScanViewController>(chosen);
    if (m_navigation)
        m_navigation->showToolScreen(lanScanVC);
    reloadData();
}

void CLanNetworkViewController::removeRowAtIndex(int row)
{
    if (row < 0 || row >= scannedNetworks.size())
        return;
    auto alert = CAlertView::deletionQuestion(LocalizedStrings::text(QStringLiteral("Alert_Msg_Remove_Network_Key")), this);
    alert->tag = kAlertTagRemoveNetwork;
    CAlertViewManager::sharedInstance()->registration(std::move(alert), scannedNetworks.at(row));
}

void CLanNetworkViewController::alertViewClickedButtonAtIndex(CAlertView *alert, int index)
{
    if (index != 1)
        return;
    const std::any *object = CAlertViewManager::sharedInstance()->getUserObjectByAlert(alert);
    if (const NetworkNodePtr *network = object ? std::any_cast<NetworkNodePtr>(object) : nullptr)
        removeNetwork(*network);
}

void CLanNetworkViewController::removeNetwork(const NetworkNodePtr &network)
{
    scannedNetworks.removeOne(network);
    network->deleteSavedFile();
    CLanScanWrapper *engine = CLanScanWrapper::sharedLanScanAgent();
    if (network->bSSID == engine->currentNetworkNode()->bSSID) {
        engine->currentNetworkNode()->cleanup();
        engine->updateCurrentNetwork();
    }
    network->cleanup();
    reloadData();
}
