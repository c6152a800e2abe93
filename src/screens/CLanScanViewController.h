#pragma once

#include "lan/CLanScanDelegate.h"
#include "lan/CNetworkNode.h"
#include "platform/ui/CViewController.h"
#include "platform/ui/SplitViewRole.h"

#include <QDateTime>
#include <QString>
#include <memory>

class CLanScanDetailViewController;
class CLanScanListUI;
class CLanScanUI;
class QObject;

// The LAN scan screen: one network record with its devices, the scans of the current
// network and the overlay that follows them. The record and its archive are the result;
// no task is recorded.
class CLanScanViewController : public CViewController, public CLanScanDelegate
{
public:
    static constexpr int kRowHeight = 60;
    static constexpr int kAlertTagNoWifi = 2013031101;

    // Shows network, or the engine's current record when none is given.
    explicit CLanScanViewController(NetworkNodePtr network = nullptr);
    ~CLanScanViewController() override;

    // The menu's LAN row: an alert and no screen without permission or Wi-Fi; else the
    // scan screen of the current network when no other network was saved, otherwise the
    // network list.
    static std::shared_ptr<CViewController> lanEntryScreen();
    // Whether a scan may start; shows the alert that says why not.
    static bool checkScanAllowed();

    // The age of a past time: "1 hour ago", "3 days ago" …; empty under a minute or for
    // a time in the future.
    static QString ageText(const QDateTime &time, const QDateTime &now);
    // Saves the record's archive (a record without a BSSID has none); a failed write
    // queues the error alert naming the file, as every failed save of the app does.
    static void saveNetworkNode(const CNetworkNode &network);

    QString screenName() const override { return QStringLiteral("LanScanView"); }
    bool opensInDetailArea() const override { return true; }
    // A view with a place for the detail screen (the app's).
    void setUI(CLanScanUI *ui);
    // A view of the list and overlay alone (a terminal's): no detail opens there.
    void setListUI(CLanScanListUI *ui);
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void refreshButtonClick();
    // A device row opens the device's detail, the header the network's.
    void didSelectRowAtIndex(int row);
    void headerClick();

    // The header.
    QString title() const;
    QString networkNameText() const { return shownNetworkName(*networkNode); }
    // A network's name as the header shows it: its own name, else its SSID, else the
    // no-network text.
    static QString shownNetworkName(const CNetworkNode &network);
    QString networkKindText() const;
    QString resultCountText() const;
    QString ageLabelText(const QDateTime &now) const;

    enum class DeviceIcon { Local, Router, Device };
    struct DeviceRow
    {
        QString address;
        QString hardwareAddress;
        QString name;
        QString vendor;
        bool active = false;
        bool highlighted = false;
        DeviceIcon icon = DeviceIcon::Device;
    };
    int deviceCount() const { return networkNode ? int(networkNode->nodeArr.size()) : 0; }
    DeviceRow deviceRow(int row) const;
    bool isScanning() const { return m_scanning; }

    void CLanScanBeginning(CLanScanWrapper *engine) override;
    void CLanScanProgress(CLanScanWrapper *engine, float progress) override;
    void CLanScanGetNode(CLanScanWrapper *engine, CNetDeviceNode *node) override;
    void CLanScanFinished(CLanScanWrapper *engine) override;

    NetworkNodePtr networkNode;
    // The detail opened last from this screen, rebuilt at the end of a scan.
    std::shared_ptr<CLanScanDetailViewController> scanDetailVC;

private:
    void showCurrentNetwork();
    void startScan();
    // Takes over the reports of a scan of this screen's network that an earlier screen
    // started, with its progress so far; false when there is none.
    bool rejoinRunningScan();
    void showOverlay(float progress);
    void reloadData();
    void clearHighlights();
    void openDetail(const DeviceNodePtr &device);

    SplitViewRole<CLanScanListUI, CLanScanUI> m_ui;
    bool m_scanning = false;
    // Hears the detail's change notices; goes with the screen.
    std::unique_ptr<QObject> m_receiver;
};
