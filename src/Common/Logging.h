#pragma once

#include <QLoggingCategory>

// One logging category per subsystem. All are silent by default; switch one on with
// QT_LOGGING_RULES, for example QT_LOGGING_RULES="ostrel.ping.debug=true" or
// "ostrel.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcCore)        // ostrel.core: start-up, menu, alert queue
Q_DECLARE_LOGGING_CATEGORY(lcStore)       // ostrel.store: task store and log files
Q_DECLARE_LOGGING_CATEGORY(lcSync)        // ostrel.sync: server list file
Q_DECLARE_LOGGING_CATEGORY(lcSettings)    // ostrel.settings: user settings
Q_DECLARE_LOGGING_CATEGORY(lcPing)        // ostrel.ping
Q_DECLARE_LOGGING_CATEGORY(lcTraceRoute)  // ostrel.traceroute
Q_DECLARE_LOGGING_CATEGORY(lcDns)         // ostrel.dns
Q_DECLARE_LOGGING_CATEGORY(lcWhois)       // ostrel.whois
Q_DECLARE_LOGGING_CATEGORY(lcPortScan)    // ostrel.portscan
Q_DECLARE_LOGGING_CATEGORY(lcScreens)     // ostrel.screens: tool sessions
Q_DECLARE_LOGGING_CATEGORY(lcUi)          // ostrel.ui: the window, its views and their adapters
