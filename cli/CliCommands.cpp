#include "CliCommands.h"

#include "CliApp.h"
#include "TerminalText.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "core/CPortListParser.h"
#include "platform/CKeyValueStore.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

namespace {

// Stored and synced texts may hold anything; the terminal gets them escaped.
void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(TerminalText::escaped(line)));
}

// A changed server list that could not be written: said, and the command fails.
int savedOrReported(bool saved)
{
    if (saved)
        return 0;
    CAlertViewManager::sharedInstance()->reportFailedSave(CDataSyncWrapper::store()->path());
    return 1;
}

void warn(const QString &messageKey)
{
    CAlertViewManager::sharedInstance()->registration(CAlertView::withKeys(
        QStringLiteral("Alert_Title_Warning_Key"), messageKey, QStringLiteral("Alert_Button_Confirm_Key")));
}

QString toolTitle(int32_t taskType)
{
    const QString key = CTaskItem::titleKey(taskType);
    return key.isEmpty() ? QString::number(taskType) : LocalizedStrings::text(key);
}

int listServers()
{
    const ServerMap servers = CDataSyncWrapper::getAllServers();
    for (const auto &server : servers) {
        QString line = server->strServerURL;
        if (!server->strServerPort.isEmpty() && server->nServerPortType != 0)
            line += QStringLiteral("  port ") + server->strServerPort;
        if (server->strServerName != server->strServerURL)
            line += QStringLiteral("  \"") + server->strServerName + u'"';
        if (!server->strWhoisServer.isEmpty())
            line += QStringLiteral("  whois ") + server->strWhoisServer;
        printLine(line);
    }
    return 0;
}

} // namespace

int CliCommands::history(const QStringList &args)
{
    if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: ostrel-cli history\n");
        return 2;
    }
    CliApp::launch();
    const std::optional<TaskList> tasks = CDatabaseWrapper::taskItemList();
    if (!tasks) {
        std::fprintf(stderr, "ostrel-cli: the task history cannot be opened (%s)\n",
                     qPrintable(CDatabaseWrapper::databasePath()));
        return 1;
    }
    TaskList newestFirst = *tasks;
    std::stable_sort(newestFirst.begin(), newestFirst.end(), [](const auto &a, const auto &b) {
        if (a->pTaskDateTime != b->pTaskDateTime)
            return a->pTaskDateTime > b->pTaskDateTime;
        return a->nTaskID > b->nTaskID;
    });
    for (const auto &task : newestFirst) {
        QString line = QStringLiteral("%1  %2  %3  %4")
                           .arg(task->nTaskID, 5)
                           .arg(task->stringCreateDateTime(), -22)
                           .arg(toolTitle(task->nTaskType), -14)
                           .arg(task->strTaskURL);
        if (task->nTaskPortType != 0)
            line += QStringLiteral("  port ") + task->strTaskPort;
        printLine(line);
    }
    return 0;
}

int CliCommands::servers(const QStringList &args)
{
    const QString usage = QStringLiteral(
        "usage: ostrel-cli servers list\n"
        "       ostrel-cli servers add HOST [--port PORTS] [--name NAME] [--whois SERVER]\n"
        "       ostrel-cli servers remove HOST...\n");
    const QString action = args.value(0);
    if (action == u"list" && args.size() == 1) {
        CliApp::launch();
        return listServers();
    }

    if (action == u"add") {
        QCommandLineParser parser;
        const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("ports"));
        const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("name"));
        const QCommandLineOption whois(QStringLiteral("whois"), QString(), QStringLiteral("server"));
        parser.addOptions({port, name, whois});
        if (!parser.parse(QStringList{QStringLiteral("servers")} + args.mid(1))
            || parser.positionalArguments().size() != 1) {
            std::fprintf(stderr, "%s", qPrintable(usage));
            return 2;
        }
        const QString host = parser.positionalArguments().constFirst().trimmed();
        if (host.isEmpty()) {
            warn(QStringLiteral("Host_Name_Required"));
            return 2;
        }
        // No port, or a port list the port scan can walk.
        const QString ports = parser.value(port);
        if (!ports.isEmpty() && !CPortListParser::isValid(ports)) {
            warn(QStringLiteral("RecentTaskView_Port_Error_Key"));
            return 2;
        }
        CliApp::launch();
        CServerItem server;
        server.updateServerURL(host);
        server.strServerPort = ports;
        server.checkServerPortType();
        server.strServerName = parser.isSet(name) ? parser.value(name) : host;
        server.strWhoisServer = parser.value(whois);
        return savedOrReported(CDataSyncWrapper::addOneServer(server));
    }

    if (action == u"remove" && args.size() > 1) {
        CliApp::launch();
        std::vector<std::shared_ptr<CServerItem>> removals;
        const ServerMap all = CDataSyncWrapper::getAllServers();
        int status = 0;
        for (const QString &host : args.mid(1)) {
            if (!all.contains(host)) {
                std::fprintf(stderr, "ostrel-cli: no saved server \"%s\"\n",
                             qPrintable(TerminalText::escaped(host)));
                status = 1;
                continue;
            }
            removals.push_back(all.value(host));
        }
        if (!removals.empty() && savedOrReported(CDataSyncWrapper::removeServers(removals)) != 0)
            return 1;
        return status;
    }

    std::fprintf(stderr, "%s", qPrintable(usage));
    return 2;
}
