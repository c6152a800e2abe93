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

void CServerMonitor::CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *agent)
{
    if (agent->controller)
        agent->controller->CServerMonitorReceiveUnexpectedResponse(agent);
    else
        showBanner(agent, kUnexpectedKey);
}

void CServerMonitor::CServerMonitorConnectionError(CServerMonitorAgent *agent, const QString &error)
{
    if (agent->controller)
        agent->controller->CServerMonitorConnectionError(agent, error);
    else
        showBanner(agent, kFailedKey);
}

void CServerMonitor::CServerMonitorServerRestored(CServerMonitorAgent *agent)
{
    if (agent->controller)
        agent->controller->CServerMonitorServerRestored(agent);
    else
        showBanner(agent, kRestoredKey);
}

void CServerMonitor::CServerMonitorServerOK(CServerMonitorAgent *agent)
{
    if (agent->controller)
        agent->controller->CServerMonitorServerOK(agent);
    else
        showBanner(agent, kOkayKey);
}
