#pragma once

#include "ConsoleMonitorUI.h"
#include "ConsoleToolSession.h"
#include "screens/CServerMonitorViewController.h"

#include <memory>

class MonitorMetrics;

// One monitored address on the command line: its screen, the screen's settings part and
// the run.
struct MonitorRun
{
    explicit MonitorRun(bool besideOthers);

    // The address a host text names, as the checks and the metrics show it.
    static QString shownAddress(const QString &host);
    // Every check of the run of this host goes to the metrics, which show the address at once.
    void reportTo(MonitorMetrics &metrics, const QString &host);
    // Starts the run with its settings chosen first unless they are the defaults; the
    // exit status when it did not start (an alert said why), else 0.
    int start(const QString &host, bool addToServerList, const MonitorSettings &settings);

    std::shared_ptr<CServerMonitorViewController> tool;
    ConsoleMonitorUI monitorUI;
    ConsoleToolRun run{tool};
};
