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

const ToolDescriptor kTools[] = {
    {TaskTypePing, FeatureTypePing, "ping", "PingView_Title_Key", "f_ping", make<CPingViewController>,
     storedTask<TaskTypePing>, {.successEvent = "reply"}},
    {TaskTypeTraceRoute, FeatureTypeTraceRoute, "traceroute", "TraceView_Title_Key", "f_trace_route",
     make<CTraceRouteViewController>, storedTask<TaskTypeTraceRoute>, {.failureEvent = "error", .stopFails = true}},
    // Found: an A, AAAA or MX record came (a reply may hold none of them).
    {TaskTypeDNSLookup, FeatureTypeDNSLookup, "dns", "DNSLookupView_Title_Key", "f_dns_lookup",
     make<CDNSLookupViewController>, storedTask<TaskTypeDNSLookup>, {.successEvent = "record"}},
    {TaskTypePortScan, FeatureTypePortScan, "portscan", "PortScanView_Title_Key", "f_port_scan",
     make<CPortScanViewController>, portScanTask, {}},
    {TaskTypeWhois, FeatureTypeWhois, "whois", "WHOISView_Title_Key", "f_whois", make<CWhoisViewController>, whoisTask,
     {.successEvent = "answer", .failureEvent = "error"}},
    {TaskTypeServerMonitor, FeatureTypeServerMonitor, "monitor", "ServerMonitor_Title_Key", "f_server_monitor",
     make<CServerMonitorViewController>, monitorTask, {}},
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
        features.push_back({tool.featureType, QString::fromLatin1(tool.titleKey), QString::fromLatin1(tool.icon),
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
