#include "ToolOutcome.h"

#include "engines/CToolEvent.h"

void ToolOutcome::heard(const CToolEvent &event)
{
    if (m_rule.successEvent && event.kind == QLatin1String(m_rule.successEvent))
        m_succeeded = true;
    if (m_rule.failureEvent && event.kind == QLatin1String(m_rule.failureEvent))
        m_failed = true;
}

int ToolOutcome::status(bool stopped) const
{
    const bool good = !m_failed && (!m_rule.successEvent || m_succeeded) && !(m_rule.stopFails && stopped);
    return good ? 0 : 1;
}
