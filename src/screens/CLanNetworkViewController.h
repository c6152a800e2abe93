#pragma once

#include "lan/CNetworkNode.h"
#include "platform/CAlertView.h"
#include "platform/ui/CViewController.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CLanNetworkUI;
class CNavigationUI;
class QObject;

// The list of networks: the current one first, then the others whose archives are
// saved, rebuilt from the archive folder each time it comes on screen. A network opens
// in a LAN scan screen; a removal deletes its archive after a confirmation.
class CLanNetworkViewController : public CViewController, public CAlertViewDelegate
{
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kAlertTagRemoveNetwork = 2013082201;

    CLanNetworkViewController();
    ~CLanNetworkViewController() override;

    QString screenName() const override { return QStringLiteral("LanNetworkView"); }
    void setUI(CLanNetworkUI *list, CNavigationUI *navigation);
    void viewDidAppear() override;
    void viewWillDisappear() override;

    QString title() const;
    // The line under a row's name (the name the user gave, else the network's own): the
    // network's own name when the user named it, the gateway of a wired network and the
    // date of the last scan, so that networks of one interface tell apart.
    static QString rowDetailText(const CNetworkNode &network);
    void reloadNetworkList();
    void didSelectRowAtIndex(int row);
    // Asks for a confirmation; the network goes when Remove is pressed.
    void removeRowAtIndex(int row);
    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;
    // Back from the background: the list is built again, and the screen closes when one
    // network or none is left.
    void applicationWillEnterForeground();

    QList<NetworkNodePtr> scannedNetworks;
    QString selectedNetworkBSSID;
    std::shared_ptr<CViewController> lanScanVC;

private:
    void removeNetwork(const NetworkNodePtr &network);
    void reloadData();
    // Says each archive that does not read, once while the screen lives.
    void reportUnreadableArchives(const QList<CNetworkNode::UnreadableArchive> &files);

    CLanNetworkUI *m_list = nullptr;
    CNavigationUI *m_navigation = nullptr;
    bool m_shown = false;
    QStringList m_saidUnreadable;
    // Hears the application's return to the foreground; goes with the screen.
    std::unique_ptr<QObject> m_receiver;
};
