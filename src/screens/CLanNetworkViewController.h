#pragma once

#include "lan/CNetworkNode.h"
#include "platform/CAlertView.h"
#include "platform/ui/CViewController.h"

#include <QList>
#include <QString>
#include <memory>

class CListUI;
class CNavigationUI;

// The list of networks: the current one first, then the others whose archives are
// saved, rebuilt from the archive folder each time it comes on screen. A network opens
// in a LAN scan screen; a removal deletes its archive after a confirmation.
class CLanNetworkViewController : public CViewController, public CAlertViewDelegate
{
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kAlertTagRemoveNetwork = 2013082201;

    QString screenName() const override { return QStringLiteral("LanNetworkView"); }
    void setUI(CListUI *list, CNavigationUI *navigation);
    void viewDidAppear() override;
    void viewWillDisappear() override;

    QString title() const;
    void reloadNetworkList();
    void didSelectRowAtIndex(int row);
    // Asks for a confirmation; the network goes when Remove is pressed.
    void removeRowAtIndex(int row);
    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;

    QList<NetworkNodePtr> scannedNetworks;
    QString selectedNetworkBSSID;
    std::shared_ptr<CViewController> lanScanVC;

private:
    void removeNetwork(const NetworkNodePtr &network);
    void reloadData();

    CListUI *m_list = nullptr;
    CNavigationUI *m_navigation = nullptr;
};
