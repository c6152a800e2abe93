#pragma once

#include <QLoggingCategory>

// One logging category per subsystem. All are silent by default; switch one on with
// QT_LOGGING_RULES, for example QT_LOGGING_RULES="ostrel.ping.debug=true" or
// "ostrel.*.debug=true". Low-level failures (a lookup, a connect) are warnings, shown on
// standard error by default; standard output belongs to the programs' own output.
Q_DECLARE_LOGGING_CATEGORY(lcCore)        // ostrel.core: start-up, menu, alert queue
Q_DECLARE_LOGGING_CATEGORY(lcStore)       // ostrel.store: task store and log files
Q_DECLARE_LOGGING_CATEGORY(lcSync)        // ostrel.sync: server list file
Q_DECLARE_LOGGING_CATEGORY(lcSettings)    // ostrel.settings: user settings
Q_DECLARE_LOGGING_CATEGORY(lcPing)        // ostrel.ping
Q_DECLARE_LOGGING_CATEGORY(lcTraceRoute)  // ostrel.traceroute
Q_DECLARE_LOGGING_CATEGORY(lcDns)         // ostrel.dns
Q_DECLARE_LOGGING_CATEGORY(lcWhois)       // ostrel.whois
Q_DECLARE_LOGGING_CATEGORY(lcPortScan)    // ostrel.portscan
Q_DECLARE_LOGGING_CATEGORY(lcMonitor)     // ostrel.monitor: HTTP checks and the metrics endpoint
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)     // ostrel.network: the machine's interfaces, routes and name lookups
Q_DECLARE_LOGGING_CATEGORY(lcLan)         // ostrel.lan: sweeps, device names, archives, wake-on-LAN
Q_DECLARE_LOGGING_CATEGORY(lcThemes)      // ostrel.themes: background pictures
Q_DECLARE_LOGGING_CATEGORY(lcCli)         // ostrel.cli: the command line's commands
Q_DECLARE_LOGGING_CATEGORY(lcScreens)     // ostrel.screens: tool sessions
Q_DECLARE_LOGGING_CATEGORY(lcUi)          // ostrel.ui: the window, its views and their adapters
