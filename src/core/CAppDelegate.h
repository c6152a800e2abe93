#pragma once

#include "CInterfaceCaller.h"
#include "platform/CAlertView.h"
#include "platform/ui/CActionSheet.h"

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

class CAppShellUI;
class CExternalUI;
class CLocationManager;
class CReachability;
class CRootViewController;

// The first object of the app: brings the store up to date, watches reachability and
// location permission, builds the menu in its frame, and then serves as the shared
// context (reachability, permission, the sheet on screen, the review prompt).
class CAppDelegate : public QObject, public CInterfaceCallerDelegate, public CAlertViewDelegate
{
    Q_OBJECT
public:
    explicit CAppDelegate(QObject *parent = nullptr);
    ~CAppDelegate() override;

    static CAppDelegate *sharedDelegate();

    // Whether start-up watches reachability. Loading the system's network information
    // costs plugins, a D-Bus connection and a thread; a process in which nothing asks
    // isReachable() leaves it out and stays "reachable".
    enum class NetworkStatus { Watched, NotWatched };

    // Start-up. Without a shell (the command line) the window steps are left out, and
    // the server list file is not watched for changes made elsewhere.
    void didFinishLaunching(CAppShellUI *shell, NetworkStatus networkStatus = NetworkStatus::Watched);

    static bool isReachable();
    bool isLocationEnabled() const { return m_isLocationEnabled; }
    CRootViewController *rootViewController() const { return m_root.get(); }

    void setCurrentActionSheet(CActionSheetUI *ui, const CActionSheet &sheet);
    void dismissCurrentActionSheet();

    void reachabilityChanged(int status);
    void locationManagerDidChangeAuthorization(int status);
    void storeDidChange();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The start-up service request: its pacing values come back to
    // InterfaceCallerEndWithData. Nothing is sent while the address setting is empty.
    void sendStartupRequest();
    void InterfaceCallerEndWithData(CInterfaceCaller *caller, const std::optional<QJsonValue> &data) override;

    // The end of a tool run or a LAN scan: counts it and, when the pacing says so, offers
    // the store page in an in-app prompt. Only an app with a window prompts (and counts);
    // the command line never does. True when it prompted.
    static bool askForReview();
    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;

public slots:
    // The platform's application state, as Qt reports it: Hidden or Suspended means the
    // application went to the background.
    void applicationStateChanged(Qt::ApplicationState state);

signals:
    // The application went to the background: the tool screens listen for it and end
    // their runs as when they leave the screen.
    void didEnterBackground();
    // The application came back from the background.
    void willEnterForeground();

private:
    void watchApplicationState();

    bool m_isReachableValue = true;
    bool m_isLocationEnabled = false;
    std::unique_ptr<CRootViewController> m_root;
    std::unique_ptr<CReachability> m_reachability;
    std::unique_ptr<CLocationManager> m_locationManager;
    CActionSheetUI *m_sheetUI = nullptr;
    std::optional<CActionSheet> m_currentActionSheet;
    CExternalUI *m_external = nullptr;
    bool m_inBackground = false;
    std::vector<QPointer<CInterfaceCaller>> m_requests;
};
