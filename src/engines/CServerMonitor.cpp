#include "CServerMonitor.h"

#include "Common/LocalizedStrings.h"
#include "platform/CBanner.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

using namespace std::chrono_literals;

CServerMonitor *CServerMonitor::runningMonitor()
{
    // Owned by the application: its agents go while the event loop's objects still exist.
    static QPointer<CServerMonitor> shared;
    if (!shared) {
        shared = new CServerMonitor;
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

bool CServerMonitor::addServerMonitorAgent(const std::shared_ptr<CServerMonitorAgent> &agent)
{
    if (!agent)
        return false;
    if (std::find(serverAgentArr.begin(), serverAgentArr.end(), agent) != serverAgentArr.end())
        agent->cancelMonitor();
    else
        serverAgentArr.push_back(agent);
    agent->delegate = this;
    agent->isFirstTime = true;
    agent->startMonitoring();
    return true;
}

void CServerMonitor::removeServerMonitorAgent(const std::shared_ptr<CServerMonitorAgent> &agent)
{
    const auto found = std::find(serverAgentArr.begin(), serverAgentArr.end(), agent);
    if (found == serverAgentArr.end())
        return;
    agent->cancelMonitor();
    serverAgentArr.erase(found);
}

void CServerMonitor::removeAllMonitor()
{
    for (const auto &agent : serverAgentArr)
        agent->cancelMonitor();
    serverAgentArr.clear();
}

void CServerMonitor::showBanner(const CServerMonitorAgent *agent, const char *messageKey)
{
    CBanner::show(CServerMonitorAgent::shownURL(agent->serverURL, QUrl::FullyEncoded),
                  LocalizedStrings::text(QString::fromLatin1(messageKey)), 2s);
}

void CServerMonitor::deliver(CServerMonitorAgent *agent, const char *messageKey, bool changesState,
                             const std::function<void(CServerMonitorAgentDelegate &screen)> &event)
{
    CServerMonitorAgentDelegate *screen = agent->controller;
    const bool shown = screen && screen->isShowingEvents();
    if (screen)
        event(*screen);
    if (changesState && !shown)
        showBanner(agent, messageKey);
}

void CServerMonitor::CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *agent)
{
    deliver(agent, kUnexpectedKey, true,
            [agent](CServerMonitorAgentDelegate &screen) { screen.CServerMonitorReceiveUnexpectedResponse(agent); });
}

void CServerMonitor::CServerMonitorConnectionError(CServerMonitorAgent *agent, const QString &error)
{
    deliver(agent, kFailedKey, true,
            [agent, &error](CServerMonitorAgentDelegate &screen) { screen.CServerMonitorConnectionError(agent, error); });
}

void CServerMonitor::CServerMonitorServerRestored(CServerMonitorAgent *agent)
{
    deliver(agent, kRestoredKey, true,
            [agent](CServerMonitorAgentDelegate &screen) { screen.CServerMonitorServerRestored(agent); });
}

void CServerMonitor::CServerMonitorServerOK(CServerMonitorAgent *agent)
{
    deliver(agent, kOkayKey, false, [agent](CServerMonitorAgentDelegate &screen) { screen.CServerMonitorServerOK(agent); });
}
