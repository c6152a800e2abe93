#include "ToolOutcome.h"

#include "Common/LocalizedStrings.h"

void ToolOutcome::heard(const CToolEvent &event)
{
    if (m_rule.successEvent && event.kind == QLatin1String(m_rule.successEvent))
        m_succeeded = true;
    if (m_rule.failureEvent && event.kind == QLatin1String(m_rule.failureEvent))
        m_failed = true;
    if (event.kind == u"statistics")
        m_statistics = event;
}

int ToolOutcome::status(bool stopped) const
{
    const bool good = !m_failed && (!m_rule.successEvent || m_succeeded) && !(m_rule.stopFails && stopped);
    return good ? 0 : 1;
}

QString ToolOutcome::summary(const QString &toolTitle, bool stopped) const
{
    const char *endKey = status(stopped) == 0 ? "Outcome_Finished_Key"
                         : stopped            ? "Outcome_Stopped_Key"
                                              : "Outcome_Failed_Key";
    const QString ended = LocalizedStrings::format(QString::fromLatin1(endKey), toolTitle);
    // The counts of the runs that sum themselves up: replies of requests, open of probed ports.
    static const struct
    {
        const char *part;
        const char *whole;
        const char *key;
    } kCounts[] = {{"received", "transmitted", "Outcome_Replies_Key"}, {"open", "probed", "Outcome_Open_Ports_Key"}};
    for (const auto &count : kCounts) {
        const QVariant part = m_statistics.value(QString::fromLatin1(count.part));
        const QVariant whole = m_statistics.value(QString::fromLatin1(count.whole));
        if (part.isValid() && whole.isValid())
            return LocalizedStrings::format(QString::fromLatin1(count.key), ended, part.toString(), whole.toString());
    }
    return ended;
}
