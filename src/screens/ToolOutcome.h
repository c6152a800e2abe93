#pragma once

#include "engines/CToolEvent.h"
#include "screens/ToolCatalog.h"

// How one tool run went, decided by its tool's rule from the events the run emits (never
// from its transcript text): the command line's exit status, and the sentence a screen
// reader says once the run has ended.
class ToolOutcome
{
public:
    explicit ToolOutcome(const ToolExitRule &rule) : m_rule(rule) {}

    void heard(const CToolEvent &event);
    // stopped: the run was stopped rather than ending by itself. 0 when the run went
    // well, 1 when it did not.
    int status(bool stopped) const;
    // "Ping finished: 4 of 4 replies", "Traceroute failed": the tool's title, how the run
    // ended and, when the run summed itself up, its counts.
    QString summary(const QString &toolTitle, bool stopped) const;

private:
    ToolExitRule m_rule;
    bool m_succeeded = false;
    bool m_failed = false;
    CToolEvent m_statistics;
};
