#pragma once

#include "CServerMonitorAgent.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// The agents that have been started, for the life of the process. Each agent's events
// go to the monitor screen attached to it (its controller), which records every check
// whether it is in view or not. An event that changes the state (a failure, unexpected
// content, the server back) is also a 2-second banner with the agent's full address and
// the event's text when no screen shows it; so monitoring goes on while the user works
// with other tools, and a good check after a good one interrupts no one.
class CServerMonitor : public QObject, public CServerMonitorAgentDelegate
{
public:
    static CServerMonitor *runningMonitor();

    // Starts an agent (false only for none): cancelled first when it is in the list
    // already, appended otherwise; its next check is a first check and runs at once.
    bool addServerMonitorAgent(const std::shared_ptr<CServerMonitorAgent> &agent);
    // Cancels one agent and takes it out of the list (a service that stops watching an
    // address for good, so its agents do not pile up over reloads).
    void removeServerMonitorAgent(const std::shared_ptr<CServerMonitorAgent> &agent);
    // Cancels every agent in list order, then empties the list.
    void removeAllMonitor();

    std::vector<std::shared_ptr<CServerMonitorAgent>> serverAgentArr;

    void CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *agent) override;
    void CServerMonitorConnectionError(CServerMonitorAgent *agent, const QString &error) override;
    void CServerMonitorServerRestored(CServerMonitorAgent *agent) override;
    void CServerMonitorServerOK(CServerMonitorAgent *agent) override;

    // The message key of each event, as the screens and banners show it.
    static constexpr const char *kUnexpectedKey = "ServerMonitor_Unexpected_Response_Key";
    static constexpr const char *kFailedKey = "ServerMonitor_Failed_Connect_Key";
    static constexpr const char *kRestoredKey = "ServerMonitor_Restored_Key";
    static constexpr const char *kOkayKey = "ServerMonitor_Received_Okay_Key";

private:
    CServerMonitor() = default;
    static void showBanner(const CServerMonitorAgent *agent, const char *messageKey);
    // Hands an event to the agent's screen, and to a banner when it changes the state
    // and no screen shows it.
    static void deliver(CServerMonitorAgent *agent, const char *messageKey, bool changesState,
                        const std::function<void(CServerMonitorAgentDelegate &screen)> &event);
};
