#include "Logging.h"

// Warnings and worse show; debug and info only when switched on.
Q_LOGGING_CATEGORY(lcCore, "ostrel.core", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "ostrel.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSync, "ostrel.sync", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "ostrel.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPing, "ostrel.ping", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTraceRoute, "ostrel.traceroute", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDns, "ostrel.dns", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWhois, "ostrel.whois", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPortScan, "ostrel.portscan", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMonitor, "ostrel.monitor", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNetwork, "ostrel.network", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLan, "ostrel.lan", QtWarningMsg)
Q_LOGGING_CATEGORY(lcThemes, "ostrel.themes", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCli, "ostrel.cli", QtWarningMsg)
Q_LOGGING_CATEGORY(lcScreens, "ostrel.screens", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "ostrel.ui", QtWarningMsg)
