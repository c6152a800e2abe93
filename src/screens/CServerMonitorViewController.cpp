#include "CServerMonitorViewController.h"

#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace {

enum class Copy { ToTask, ToAgent };

void warn(const char *messageKey, const char *buttonKey)
{
    CAlertViewManager::sharedInstance()->registration(CAlertView::withKeys(
        QStringLiteral("Alert_Title_Warning_Key"), QString::fromLatin1(messageKey), QString::fromLatin1(buttonKey)));
}

// The address of a host text by the address rule, as text.
QString addressText(const QString &hostText)
{
    const bool hasScheme = hostText.startsWith(QLatin1String("http://")) || hostText.startsWith(QLatin1String("https://"));
    return hasScheme ? hostText : QStringLiteral("http://") + hostText;
}

// The five settings, as the task record stores them and the agent uses them.
void copySettings(CServerMonitorAgent &agent, CTaskItem &task, Copy direction)
{
    const auto copy = [direction](auto &agentField, auto &taskField) {
        if (direction == Copy::ToTask)
            taskField = agentField;
        else
            agentField = taskField;
    };
    copy(agent.monitorTimeInterval, task.smCheckInterval);
    copy(agent.monitorTimeout, task.smCheckTimeout);
    copy(agent.expectType, task.smResponseType);
    copy(agent.specificResponseString, task.smResponseStr);
    copy(agent.specificStringMD5, task.smResponseStrMD5);
}

} // namespace

namespace {

const ToolProfile kProfile{.taskType = TaskTypeServerMonitor,
                           .titleKey = "ServerMonitor_Title_Key",
                           .emptyHostMessageKey = "ServerMonitor_Alert_Empty_Host_IP_Key",
                           .hostPlaceholderKey = "ServerMonitor_Host_IP_Text_Key",
                           .logJoint = "",
                           .headerOnRerun = true};

} // namespace

CServerMonitorViewController::CServerMonitorViewController() : CToolViewController(kProfile) {}

CServerMonitorViewController::~CServerMonitorViewController()
{
    detach();
}

QUrl CServerMonitorViewController::monitoredURL(const QString &hostText)
{
    return QUrl(addressText(hostText));
}

bool CServerMonitorViewController::isMonitorable(const QString &hostText)
{
    const QString address = addressText(hostText);
    const QUrl url(address, QUrl::StrictMode);
    // The authority as typed ends where the path, the query or the fragment begins.
    const qsizetype start = address.indexOf(QLatin1String("://")) + 3;
    qsizetype end = address.size();
    for (const QChar delimiter : {u'/', u'?', u'#'}) {
        const qsizetype found = address.indexOf(delimiter, start);
        if (found >= 0)
            end = std::min(end, found);
    }
    // An empty port is what "http://" before another scheme ("http://ftp://…") leaves.
    const bool emptyPort = QStringView(address).sliced(start, end - start).endsWith(u':');
    const bool hasBlank = std::any_of(address.begin(), address.end(), [](QChar c) { return c.isSpace(); });
    return url.isValid() && !url.host().isEmpty() && url.port() != 0 && !emptyPort && !hasBlank;
}

bool CServerMonitorViewController::acceptsAddress(const QString &hostText)
{
    if (isMonitorable(hostText))
        return true;
    warn("RecentTaskView_HostIP_Error_Key", "Alert_Button_Confirm_Key");
    return false;
}

QString CServerMonitorViewController::storedHostText(const QString &hostText)
{
    const QUrl url = monitoredURL(hostText);
    return url.userInfo().isEmpty() ? hostText : CServerMonitorAgent::shownURL(url);
}

bool CServerMonitorViewController::acceptsRunInput(const QString &trimmedHost)
{
    return CToolViewController::acceptsRunInput(trimmedHost) && acceptsAddress(trimmedHost);
}

void CServerMonitorViewController::describeServer(CServerItem &server) const
{
    // The host as typed, unless it carries a user name or password.
    const QString trimmed = trimBlanksAndTabs(server.strServerURL);
    const QString stored = storedHostText(trimmed);
    if (stored != trimmed)
        server.updateServerURL(stored);
}

void CServerMonitorViewController::viewDidLoad()
{
    CToolViewController::viewDidLoad();
    // The agent last started, which may still be running, or a new one.
    const auto &agents = CServerMonitor::runningMonitor()->serverAgentArr;
    serverMonitorAgent = agents.empty() || m_besideOthers ? std::make_shared<CServerMonitorAgent>() : agents.back();
    if (serverMonitorAgent->isRunning())
        attachToRunningAgent();
}

void CServerMonitorViewController::attachToRunningAgent()
{
    QString host = CServerMonitorAgent::shownURL(serverMonitorAgent->serverURL);
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (host.startsWith(scheme))
            host.remove(0, scheme.size());
    }
    transcriptUI()->setHostText(host);
    if (serverMonitorAgent->task)
        taskItem = serverMonitorAgent->task;
    // The checks made while no screen showed the run are in its log.
    showStoredLog();
    setStartOrStopUI(true);
    if (CToolSessionUI *screen = screenUI()) {
        screen->scrollTranscriptToEnd();
        screen->setRunningIndicator(true);
        screen->setExportButtonVisible(false);
    }
    taskItem->nTaskStatus = TaskStatusRunning;
    serverMonitorAgent->controller = this;
}

void CServerMonitorViewController::detach()
{
    if (serverMonitorAgent && serverMonitorAgent->controller == this)
        serverMonitorAgent->controller = nullptr;
}

void CServerMonitorViewController::viewDidAppear()
{
    m_onScreen = true;
    // The settings screen closing brings this one into view again: nothing to redo.
    if (!monitorSettingViewController)
        CToolViewController::viewDidAppear();
}

void CServerMonitorViewController::fillTask(CTaskItem &task, bool newTask)
{
    if (newTask) {
        task.updateTaskURL(storedHostText(trimBlanksAndTabs(transcriptUI()->hostText())));
        copySettings(paramSetting ? *paramSetting : *serverMonitorAgent, task, Copy::ToTask);
    } else if (paramSetting) {
        copySettings(*paramSetting, task, Copy::ToTask);
    }
    // The run checks with the settings its task records.
    copySettings(*serverMonitorAgent, task, Copy::ToAgent);
}

void CServerMonitorViewController::startEngine(const QString &trimmedHost)
{
    serverMonitorAgent->serverURL = monitoredURL(trimmedHost);
    serverMonitorAgent->controller = this;
    serverMonitorAgent->task = taskItem;
    CServerMonitor::runningMonitor()->addServerMonitorAgent(serverMonitorAgent);
}

bool CServerMonitorViewController::handlesStop(StopCause cause)
{
    switch (cause) {
    case StopCause::StopButton:
        return false;
    // Out of view the screen keeps recording the run.
    case StopCause::Close:
        m_onScreen = false;
        if (screenUI())
            screenUI()->closeScreen();
        return true;
    case StopCause::Disappear:
        m_onScreen = false;
        return true;
    case StopCause::Background:
        return true;   // monitoring goes on
    }
    return false;
}

void CServerMonitorViewController::settingsBtnClicked()
{
    if (serverMonitorAgent->isRunning())
        return;   // settings cannot change during a run
    const QString host = transcriptUI()->hostText();
    if (host.isEmpty()) {
        warn("ServerMonitor_OpenSetting_Empty_Url_Key", "Alert_Button_Ok_Key");
        return;
    }
    // The current content is fetched only from an address that can be monitored.
    if (!acceptsAddress(trimBlanksAndTabs(host)))
        return;
    if (!paramSetting) {
        paramSetting = std::make_shared<CServerMonitorAgent>();
        paramSetting->copySettings(*serverMonitorAgent);
    }
    paramSetting->serverURL = monitoredURL(trimBlanksAndTabs(host));
    monitorSettingViewController = std::make_shared<CSMonitorSettingViewController>();
    monitorSettingViewController->serverMonitorAgent = paramSetting;
    monitorSettingViewController->setDelegate(this);
    m_monitorUI->presentMonitorSettings(monitorSettingViewController);
}

void CServerMonitorViewController::serverMonitorSettingDone(CSMonitorSettingViewController *settings)
{
    if (settings != monitorSettingViewController.get())
        return;
    // Let go from the event loop: the settings screen is still in its own call.
    QTimer::singleShot(0, QCoreApplication::instance(), [closing = std::move(monitorSettingViewController)] {});
}

void CServerMonitorViewController::addEntry(const CServerMonitorAgent &agent, const char *messageKey,
                                            const char *event, const QString &error)
{
    const QDateTime now = QDateTime::currentDateTime();
    CToolEvent check("check");
    check.add("url", CServerMonitorAgent::shownURL(agent.serverURL))
        .add("event", event)
        .add("time", now)
        .add("duration_ms", agent.lastCheckSeconds * 1000.0);
    if (!error.isEmpty())
        check.add("error", error);
    eventArrived(check);
    const QString date = CustomDate::stringFromDate(now, CustomDate::kDisplayPattern);
    const QString message = LocalizedStrings::text(QString::fromLatin1(messageKey));
    if (screenUI() && screenUI()->hasStartButtonInScreen())
        addResultString(QStringLiteral("\t%1: \t%2\n\n").arg(date, message));
    else
        addResultString(QStringLiteral("%1: %2\n\n").arg(date, message));
}

void CServerMonitorViewController::CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *agent)
{
    addEntry(*agent, CServerMonitor::kUnexpectedKey, "unexpected");
}

void CServerMonitorViewController::CServerMonitorConnectionError(CServerMonitorAgent *agent, const QString &error)
{
    addEntry(*agent, CServerMonitor::kFailedKey, "error", error);
}

void CServerMonitorViewController::CServerMonitorServerRestored(CServerMonitorAgent *agent)
{
    addEntry(*agent, CServerMonitor::kRestoredKey, "restored");
}

void CServerMonitorViewController::CServerMonitorServerOK(CServerMonitorAgent *agent)
{
    addEntry(*agent, CServerMonitor::kOkayKey, "ok");
}
