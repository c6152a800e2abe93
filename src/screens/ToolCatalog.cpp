#include "ToolCatalog.h"

#include "CDNSLookupViewController.h"
#include "CLanScanViewController.h"
#include "CPingViewController.h"
#include "CPortScanViewController.h"
#include "CRecentTaskViewController.h"
#include "CServerListViewController.h"
#include "CServerMonitorViewController.h"
#include "CTraceRouteViewController.h"
#include "CWhoisViewController.h"
#include "core/CAlertViewManager.h"
#include "core/CDatabaseWrapper.h"
#include "engines/CDnsExchange.h"
#include "engines/CServerMonitor.h"
#include "engines/CServerMonitorAgent.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ToolCatalog {

namespace {

template <typename Screen>
std::shared_ptr<CToolViewController> make()
{
    return std::make_shared<Screen>();
}

// A stored task for the server's host and port text, idle, dated now.
template <int32_t Type>
std::shared_ptr<CTaskItem> storedTask(const CServerItem &server)
{
    return CDatabaseWrapper::insertTaskItemWithURL(server.strServerURL, server.strServerPort, Type, TaskStatusIdle,
                                                   QDateTime::currentDateTime());
}

std::shared_ptr<CTaskItem> whoisTask(const CServerItem &server)
{
    auto task = storedTask<TaskTypeWhois>(server);
    if (task)
        task->strWhoisServer = server.strWhoisServer;
    return task;
}

// A port text that names no port: absent, empty, or the number 0.
bool namesNoPort(const QString &port)
{
    bool isNumber = false;
    const int value = port.trimmed().toInt(&isNumber);
    return port.isEmpty() || (isNumber && value == 0);
}

// Never stored: the screen stores its own task when the scan starts.
std::shared_ptr<CTaskItem> portScanTask(const CServerItem &server)
{
    auto task = std::make_shared<CTaskItem>();
    task->updateTaskURL(server.strServerURL);
    task->nTaskType = TaskTypePortScan;
    task->nTaskID = 0;
    task->strTaskPort = namesNoPort(server.strServerPort) ? QStringLiteral("1-65535") : server.strServerPort;
    task->checkTaskPortType();
    return task;
}

// Every running monitor stops first: the new one runs alone.
std::shared_ptr<CTaskItem> monitorTask(const CServerItem &server)
{
    CServerMonitor::runningMonitor()->removeAllMonitor();
    auto task = std::make_shared<CTaskItem>();
    task->updateTaskURL(server.strServerURL);
    task->nTaskType = TaskTypeServerMonitor;
    task->nTaskStatus = TaskStatusIdle;
    task->pTaskDateTime = QDateTime::currentDateTime();
    task->smCheckInterval = CServerMonitorAgent::defaultTimeInterval();
    task->smCheckTimeout = CServerMonitorAgent::defaultTimeout();
    task->smResponseType = 0;
    return CDatabaseWrapper::insertTaskItem(*task) ? task : nullptr;
}

using F = ToolOptionField;

const ToolOptionField kPingOptions[] = {
    {"count", F::Whole, "N", "Options_Ping_Count_Key", "stop after N requests, 1 to 2147483647 (default: until Ctrl-C)",
     1, 2147483647},
    {"interval", F::Seconds, "S", "Options_Ping_Interval_Key",
     "seconds from one request to the next, 0.2 to 3600; root may go down to 0.01 (default: 1)", 0.2, 3600, "1",
     0.01},
    {"size", F::Whole, "B", "Options_Ping_Size_Key", "data bytes in each request, 0 to 65507 (default: 56)", 0, 65507,
     "56"},
    {"timeout", F::Seconds, "S", "Options_Ping_Timeout_Key",
     "seconds a request waits for its reply before it is given up, 0.1 to 600 (default: 2)", 0.1, 600, "2"},
};

const ToolOptionField kTraceOptions[] = {
    {"max-hops", F::Whole, "N", "Options_Trace_MaxHops_Key", "probe at most N hops, 1 to 255 (default: 255)", 1, 255,
     "255"},
    {"queries", F::Whole, "N", "Options_Trace_Queries_Key", "probes sent to each hop, 1 to 10 (default: 3)", 1, 10, "3"},
    {"wait", F::Seconds, "S", "Options_Trace_Wait_Key",
     "seconds to wait for the answer to each probe, 1 to 60 (default: 5)", 1, 60, "5"},
};

const ToolOptionField kPortScanOptions[] = {
    {"preset", F::Choice, "top well-known all", "Options_PortScan_Preset_Key",
     "scan the 100 most common ports in place of PORTS|scan the well-known ports 1-1023 in place of PORTS|"
     "scan all ports 1-65535 in place of PORTS"},
    {"timeout", F::Seconds, "S", "Options_PortScan_Timeout_Key",
     "seconds a port may take to answer before it counts as closed, 0.05 to 60 (default: 0.2)", 0.05, 60, "0.2"},
};

QString checkDnsTypes(const QString &text)
{
    if (CDnsLookupOptions::parseTypes(text))
        return {};
    return QStringLiteral("is not a list of ") + CDnsLookupOptions::typeNames().join(u',');
}

QString checkDnsServer(const QString &text)
{
    return CDnsExchange::parseServer(text) ? QString() : QStringLiteral("is not IP, IP:PORT or [IPv6]:PORT");
}

const ToolOptionField kDnsOptions[] = {
    {"type", F::Text, "T[,T...]", "Options_DNS_Type_Key",
     "the record types to ask for, in order: A, AAAA, MX, TXT, NS, SOA, CNAME, SRV,\n"
     "CAA, PTR (default: A,AAAA,MX; with -x: PTR)", 0, 0, "A,AAAA,MX", -1, checkDnsTypes},
    {"server", F::Text, "IP[:PORT]", "Options_DNS_Server_Key",
     "the name server to ask, an IPv4 or IPv6 address (PORT 1 to 65535, an IPv6 address\n"
     "with a port in brackets); default: the system's name servers", 0, 0, "", -1, checkDnsServer},
    {"tcp", F::Flag, "", "Options_DNS_TCP_Key", "ask over TCP (default: UDP, and TCP for an answer cut short)"},
    {"x", F::Flag, "", "Options_DNS_Reverse_Key",
     "NAME is an IP address: look up its name (the PTR record of its reverse name)", 0, 0, "", -1, nullptr,
     CDNSLookupViewController::offersReverseLookup},
};

const ToolOptionField kWhoisOptions[] = {
    {"rdap", F::Flag, "", "Options_Whois_RDAP_Key",
     "ask over RDAP (HTTPS, JSON) the registry that the IANA bootstrap files name for a\n"
     "domain, an IP address or an AS number (AS64500); the answer is shown as text"},
};

const ToolDescriptor kTools[] = {
    {TaskTypePing, "ping", "PingView_Title_Key", "f_ping", make<CPingViewController>, storedTask<TaskTypePing>,
     {.successEvent = "reply"}, {"ping until Ctrl-C or N requests; exit 0 when any reply came, 1 when none"},
     kPingOptions},
    {TaskTypeTraceRoute, "traceroute", "TraceView_Title_Key", "f_trace_route", make<CTraceRouteViewController>,
     storedTask<TaskTypeTraceRoute>, {.failureEvent = "error", .stopFails = true},
     {"trace the route hop by hop until the end or Ctrl-C"}, kTraceOptions},
    // Found: an A, AAAA or MX record came (a reply may hold none of them).
    {TaskTypeDNSLookup, "dns", "DNSLookupView_Title_Key", "f_dns_lookup", make<CDNSLookupViewController>,
     storedTask<TaskTypeDNSLookup>, {.successEvent = "record"},
     {"look up the A, AAAA and MX records of NAME (or the types chosen) from the system's\n"
      "name servers (or the one chosen); exit 0 when any record was found",
      "NAME"},
     kDnsOptions},
    {TaskTypePortScan, "portscan", "PortScanView_Title_Key", "f_port_scan", make<CPortScanViewController>,
     portScanTask, {},
     {"probe the TCP ports of HOST one by one (PORTS: ports and ranges from 1 to 65535\n"
      "separated by commas, e.g. 22,80,8000-8080); Ctrl-C stops after the probe in flight"},
     kPortScanOptions},
    {TaskTypeWhois, "whois", "WHOISView_Title_Key", "f_whois", make<CWhoisViewController>, whoisTask,
     {.successEvent = "answer", .failureEvent = "error"},
     {"ask the whois server S, or follow the referral from the default server; or ask the\n"
      "registry's RDAP service (--rdap), whose referral to the registrar is followed too"},
     kWhoisOptions},
    {TaskTypeServerMonitor, "monitor", "ServerMonitor_Title_Key", "f_server_monitor",
     make<CServerMonitorViewController>, monitorTask, {},
     {"fetch URL every S seconds and print one entry per check until Ctrl-C; with --metrics\n"
      "also serve OpenMetrics text for every URL; with --config check every URL of FILE, one\n"
      "line per check, until SIGINT or SIGTERM, reading FILE again on SIGHUP"}},
};

template <typename Screen>
std::shared_ptr<CViewController> makeList()
{
    return std::make_shared<Screen>();
}

} // namespace

std::span<const ToolDescriptor> tools()
{
    return kTools;
}

const ToolDescriptor *toolOfTask(int32_t taskType)
{
    for (const ToolDescriptor &tool : kTools) {
        if (tool.taskType == taskType)
            return &tool;
    }
    return nullptr;
}

const ToolDescriptor *toolNamed(const QString &name)
{
    for (const ToolDescriptor &tool : kTools) {
        if (name == QLatin1String(tool.name))
            return &tool;
    }
    return nullptr;
}

std::span<const ToolOptionField> optionFields(int32_t taskType)
{
    const ToolDescriptor *tool = toolOfTask(taskType);
    return tool ? tool->options : std::span<const ToolOptionField>();
}

QString toolNames()
{
    QStringList names;
    for (const ToolDescriptor &tool : kTools)
        names.append(QString::fromLatin1(tool.name));
    return names.join(QStringLiteral(", "));
}

QString titleKey(int32_t taskType)
{
    const ToolDescriptor *tool = toolOfTask(taskType);
    return tool ? QString::fromLatin1(tool->titleKey) : QString();
}

std::vector<CRootViewController::Feature> menuFeatures()
{
    std::vector<CRootViewController::Feature> features;
    for (const ToolDescriptor &tool : kTools) {
        features.push_back({toolFeature(tool.taskType), QString::fromLatin1(tool.titleKey), QString::fromLatin1(tool.icon),
                            QString::fromLatin1(tool.name), tool.makeScreen});
    }
    // The LAN row may open nothing (an alert instead) or the list of networks.
    features.push_back({FeatureTypeLanScan, QStringLiteral("LanScanView_Title_Key"), QStringLiteral("f_lan_scan"),
                        QStringLiteral("lan"), CLanScanViewController::lanEntryScreen});
    features.push_back({FeatureTypeServerList, QStringLiteral("ServerListView_Title_Key"),
                        QStringLiteral("re_view_root_cell_icon_server_list"), QStringLiteral("servers"),
                        makeList<CServerListViewController>});
    features.push_back({FeatureTypeRecentTask, QStringLiteral("RecentTaskView_Title_Key"),
                        QStringLiteral("re_view_root_cell_icon_recent_task"), QStringLiteral("recent"),
                        makeList<CRecentTaskViewController>});
    return features;
}

std::optional<ToolHelp> help(const QString &name)
{
    static const QJsonObject table = [] {
        QFile file(QStringLiteral(":/help/en.json"));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }();
    const QJsonObject page = table.value(name).toObject();
    if (page.isEmpty())
        return std::nullopt;
    ToolHelp shown{page.value(u"summary").toString(), {}, page.value(u"results").toString()};
    for (const QJsonValue &field : page.value(u"fields").toArray())
        shown.fields.append({field[0].toString(), field[1].toString()});
    return shown;
}

std::shared_ptr<CToolViewController> makeTaskScreen(std::shared_ptr<CTaskItem> task)
{
    const ToolDescriptor *tool = task ? toolOfTask(task->nTaskType) : nullptr;
    if (!tool)
        return nullptr;
    std::shared_ptr<CToolViewController> screen = tool->makeScreen();
    screen->setViewControlType(CToolViewController::StoredTask);
    screen->setTaskItem(std::move(task));
    return screen;
}

std::shared_ptr<CToolViewController> makeServerScreen(const ToolDescriptor &tool, const CServerItem &server)
{
    std::shared_ptr<CTaskItem> task = tool.prepareTask(server);
    if (!task) {
        CAlertViewManager::sharedInstance()->reportFailedSave(CDatabaseWrapper::databasePath());
        return nullptr;
    }
    return makeTaskScreen(std::move(task));
}

} // namespace ToolCatalog
