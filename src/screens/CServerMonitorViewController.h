#pragma once

#include "CSMonitorSettingViewController.h"
#include "CToolViewController.h"
#include "engines/CServerMonitor.h"
#include "platform/ui/CServerMonitorUI.h"

// The server monitor screen: the shared tool session over a web address, with one
// timestamped entry per check. A run never ends by itself and goes on when the screen
// closes or the application goes to the background: out of view, the screen still
// records every check in its transcript and log while banners tell the changes, and a
// screen opened later from the menu attaches to the running agent again, shows the
// run's log and goes on with its task. Only Stop ends a run. The settings (interval, timeout, expected answer) are chosen in a
// settings screen over this one, and last for this screen's life.
class CServerMonitorViewController : public CToolViewController,
                                     public CServerMonitorAgentDelegate,
                                     public CSMonitorSettingDelegate
{
public:
    CServerMonitorViewController();
    ~CServerMonitorViewController() override;

    QString screenName() const override { return QStringLiteral("ServerMonitorView"); }
    void setMonitorUI(CServerMonitorUI *ui) { m_monitorUI = ui; }
    // A screen for one more address beside the runs going (the command line monitors
    // several at once): it takes an agent of its own instead of the last one started.
    void setRunsBesideOthers(bool beside) { m_besideOthers = beside; }

    // The address monitored for a host text: taken as it is when it begins with "http://"
    // or "https://" (case-sensitive), else put after "http://" (so a host name such as
    // "httpbin.test" is a host, not a broken address).
    static QUrl monitoredURL(const QString &hostText);
    // Whether the address of a host text can be monitored: an http or https URL with a
    // host, a port from 1 to 65535 when one is given, and no blank. A text naming another
    // scheme ("ftp://…", "file:///…") names none, though "http://" put before it would
    // make a host of the scheme's name. False, after the invalid-address alert, otherwise.
    static bool acceptsAddress(const QString &hostText);
    // The same rule without the alert.
    static bool isMonitorable(const QString &hostText);
    // A host text as a task or a saved server keeps it: as typed, or, when it carries a
    // user name or password, the address without them (a rerun then goes without them).
    static QString storedHostText(const QString &hostText);

    void viewDidLoad() override;
    void viewDidAppear() override;
    void settingsBtnClicked();
    void serverMonitorSettingDone(CSMonitorSettingViewController *settings) override;

    void CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *agent) override;
    void CServerMonitorConnectionError(CServerMonitorAgent *agent, const QString &error) override;
    void CServerMonitorServerRestored(CServerMonitorAgent *agent) override;
    void CServerMonitorServerOK(CServerMonitorAgent *agent) override;
    bool isShowingEvents() const override { return m_onScreen; }

    std::shared_ptr<CServerMonitorAgent> serverMonitorAgent;
    // The settings chosen in the settings screen; none until it is first opened.
    std::shared_ptr<CServerMonitorAgent> paramSetting;
    std::shared_ptr<CSMonitorSettingViewController> monitorSettingViewController;

protected:
    // Each entry carries its own line breaks.
    bool acceptsRunInput(const QString &trimmedHost) override;
    void describeServer(CServerItem &server) const override;
    void fillTask(CTaskItem &task, bool newTask) override;
    bool handlesStop(StopCause cause) override;
    void startEngine(const QString &trimmedHost) override;
    void stopEngine() override { serverMonitorAgent->cancelMonitor(); }

private:
    // Shows the running agent's run on this screen and takes its events.
    void attachToRunningAgent();
    void detach();
    // One entry: the date and the event's message, framed for the layout; the check
    // (named by event) also goes to the event observer.
    void addEntry(const CServerMonitorAgent &agent, const char *messageKey, const char *event,
                  const QString &error = {});

    CServerMonitorUI *m_monitorUI = nullptr;
    bool m_besideOthers = false;
    bool m_onScreen = true;
};
