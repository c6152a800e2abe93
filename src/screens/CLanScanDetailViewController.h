#pragma once

#include "lan/CNetworkNode.h"
#include "platform/CAlertView.h"
#include "platform/ui/CViewController.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class CLanScanDetailUI;
class CNavigationUI;
class CServerEditHostUI;
class CServerEditView;
class QObject;

// The detail of one network, or of one of its devices, as labelled rows: the user names
// it and adds a note (saved into the network's archive), copies any value, runs Ping,
// Traceroute or Port scan on the device's address, adds it to the saved servers, wakes
// it, removes it from the list, and shares the data as a text file.
class CLanScanDetailViewController : public CViewController, public CAlertViewDelegate
{
public:
    static constexpr int kAlertTagRemoveNode = 2013815;
    // Posted when a name, a note or the device list changed, so that the scan screen
    // beside the detail shows it.
    static inline const QString kDetailChangedNotification =
        QStringLiteral("LANSCAN_DETAIL_CHANGED_NOTIFICATION_MESSAGE");

    // The device's detail, or the network's when device is null.
    CLanScanDetailViewController(NetworkNodePtr network, DeviceNodePtr device);
    ~CLanScanDetailViewController() override;

    QString screenName() const override { return QStringLiteral("LanScanDetailView"); }
    void setUI(CLanScanDetailUI *ui) { m_ui = ui; }
    // Where the device's tools open and where the server edit panel shows.
    void setNavigation(CNavigationUI *navigation, CServerEditHostUI *editHost)
    {
        m_navigation = navigation;
        m_editHost = editHost;
    }
    void viewDidLoad() override;
    // Leaving by Back (phone) or Close (tablet) saves the name and the note.
    void viewWillDisappear() override;

    // Rebuilds the rows from the records and shows them again.
    void refresshData();

    struct DetailRow
    {
        QString label;
        QString value;
        bool labelEmphasised = false;   // the "online" mark
        bool action = false;            // a tool, Add to Servers, Wake on LAN, Remove
        bool separator = false;
        int height = 35;
    };
    QString title() const;
    int rowCount() const;
    DetailRow row(int index) const;

    // Puts a value row's value on the pasteboard; action rows copy nothing.
    void copyRowAtIndex(int index);
    void didSelectRowAtIndex(int index);
    // One of the fields ended editing.
    void saveDispalyNameOrNote();
    void shareButtonClick();
    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;

    NetworkNodePtr networkNode;
    DeviceNodePtr deviceNode;
    bool networkInfo = false;
    QList<QStringList> dataInfoArr;
    // The tool opened last on the device, and the server panel opened last.
    std::shared_ptr<CViewController> toolViewController;
    std::shared_ptr<CServerEditView> serverEditView;

private:
    void reloadDataSource();
    void showRows();
    // The row identifier at a flat index, with its place in its group.
    struct RowPlace
    {
        QString identifier;
        int position = 0;
        int groupSize = 0;
    };
    std::optional<RowPlace> rowAt(int index) const;
    DetailRow rowFor(const QString &identifier, int position) const;
    void runTool(int32_t taskType);
    void addToServers();
    void sendWakeOnLan();
    void askToRemove();
    void removeDevice();

    CLanScanDetailUI *m_ui = nullptr;
    CNavigationUI *m_navigation = nullptr;
    CServerEditHostUI *m_editHost = nullptr;
    // Receives the end of a wake-on-LAN send on the UI thread; goes with the screen.
    std::unique_ptr<QObject> m_receiver;
};
