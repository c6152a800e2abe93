#pragma once

#include <QString>

class CServerMonitorAgent;

// The four events of a monitor agent, one per judged check. Every one is optional.
class CServerMonitorAgentDelegate
{
public:
    virtual ~CServerMonitorAgentDelegate() = default;
    // The answer's content is not the expected content.
    virtual void CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *agent) { Q_UNUSED(agent) }
    // The request failed; the error says why.
    virtual void CServerMonitorConnectionError(CServerMonitorAgent *agent, const QString &error)
    {
        Q_UNUSED(agent) Q_UNUSED(error)
    }
    // A good answer after a bad one.
    virtual void CServerMonitorServerRestored(CServerMonitorAgent *agent) { Q_UNUSED(agent) }
    // A good answer after a good one, or on the first check.
    virtual void CServerMonitorServerOK(CServerMonitorAgent *agent) { Q_UNUSED(agent) }
    // Whether the user sees the events as they come (a screen out of view still hears
    // them, to record them).
    virtual bool isShowingEvents() const { return true; }
};
