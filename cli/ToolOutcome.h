#pragma once

#include "screens/ToolCatalog.h"

struct CToolEvent;

// The exit status of one tool run, decided by its tool's rule from the events the run
// emits: 0 when it went well, 1 when it did not.
class ToolOutcome
{
public:
    explicit ToolOutcome(const ToolExitRule &rule) : m_rule(rule) {}

    void heard(const CToolEvent &event);
    // stopped: the run was stopped rather than ending by itself.
    int status(bool stopped) const;

private:
    ToolExitRule m_rule;
    bool m_succeeded = false;
    bool m_failed = false;
};
