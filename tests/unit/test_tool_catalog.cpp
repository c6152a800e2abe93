#include "screens/CDNSLookupViewController.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CServerMonitorViewController.h"
#include "screens/CTraceRouteViewController.h"
#include "screens/CWhoisViewController.h"
#include "screens/CPickTaskTypeViewController.h"
#include "screens/ToolCatalog.h"
#include "screens/ToolOutcome.h"
#include "core/CDatabaseWrapper.h"
#include "support/CliProcess.h"
#include "support/IcmpAccess.h"
#include "support/LocalNames.h"
#include "support/TempHome.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <typeinfo>

// Opening a past task must land in that task's own tool, holding that very record.
TEST(ToolCatalog, TaskScreenIsTheTaskToolInItsStoredState)
{
    struct Case
    {
        int32_t taskType;
        const std::type_info &screen;
    };
    const Case cases[] = {
        {TaskTypePing, typeid(CPingViewController)},
        {TaskTypeTraceRoute, typeid(CTraceRouteViewController)},
        {TaskTypeDNSLookup, typeid(CDNSLookupViewController)},
        {TaskTypePortScan, typeid(CPortScanViewController)},
        {TaskTypeWhois, typeid(CWhoisViewController)},
        {TaskTypeServerMonitor, typeid(CServerMonitorViewController)},
    };
    for (const Case &c : cases) {
        auto task = std::make_shared<CTaskItem>();
        task->nTaskType = c.taskType;
        std::shared_ptr<CViewController> screen = ToolCatalog::makeTaskScreen(task);
        ASSERT_TRUE(screen) << c.taskType;
        EXPECT_EQ(typeid(*screen), c.screen) << c.taskType;
        auto *tool = dynamic_cast<CToolViewController *>(screen.get());
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->viewControlType, CToolViewController::StoredTask);
        EXPECT_EQ(tool->taskItem, task);
    }

    for (int32_t type : {int32_t(TaskTypeLanScan), 7, -1}) {
        auto task = std::make_shared<CTaskItem>();
        task->nTaskType = type;
        EXPECT_FALSE(ToolCatalog::makeTaskScreen(task)) << type;
    }
    EXPECT_FALSE(ToolCatalog::makeTaskScreen(nullptr));
}

namespace {

class ToolCatalogTest : public TempHomeTest
{
};

} // namespace

// Each row of the table is reachable everywhere a tool is named: the menu, the picker,
// the task screens, the command line, the JSON records and the QML pages.
TEST_F(ToolCatalogTest, EveryToolIsReachableFromEveryEntry)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion());
    CRootViewController menu(nullptr, false);
    menu.setFeatures(ToolCatalog::menuFeatures());
    menu.viewDidLoad();
    ASSERT_EQ(menu.featureArray.size(), ToolCatalog::tools().size() + 3);

    CServerItem server;
    server.updateServerURL(QStringLiteral("127.0.0.1"));
    const CliResult overview = runCli({"--help"});
    static const QRegularExpression runList(QStringLiteral("run TOOL \\(([^)]*)\\)"));
    const QStringList runnable = runList.match(runCli({"servers", "--help"}).out.simplified()).captured(1).split(", ");
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        SCOPED_TRACE(tool.name);
        const QString name = QString::fromLatin1(tool.name);
        EXPECT_EQ(ToolCatalog::toolNamed(name), &tool);
        EXPECT_EQ(ToolCatalog::toolOfTask(tool.taskType), &tool);

        // The menu row opens the tool's screen; its key is the task type's bit, below the
        // keys of the rows without a tool.
        ASSERT_TRUE(tool.taskType >= 1 && tool.taskType <= 32);
        EXPECT_LT(toolFeature(tool.taskType), uint64_t(FeatureTypeLanScan));
        const int row = menu.rowNamed(name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(menu.featureArray[size_t(row)]->featureType, toolFeature(tool.taskType));
        EXPECT_EQ(menu.iconForFeature(toolFeature(tool.taskType)), QString::fromLatin1(tool.icon));
        EXPECT_TRUE(menu.canOpenFeature(toolFeature(tool.taskType)));
        const std::shared_ptr<CToolViewController> fresh = tool.makeScreen();
        ASSERT_TRUE(fresh);
        const std::type_info &screenClass = typeid(*fresh);

        // The picker's row prepares a task that opens on the same screen class.
        const int pickerRow = CPickTaskTypeViewController::rowOfTaskType(tool.taskType);
        ASSERT_GE(pickerRow, 0);
        EXPECT_EQ(CPickTaskTypeViewController::taskTypeOfRow(pickerRow), tool.taskType);
        EXPECT_EQ(CPickTaskTypeViewController::iconOfRow(pickerRow), QString::fromLatin1(tool.icon));
        const std::shared_ptr<CTaskItem> task = tool.prepareTask(server);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->nTaskType, tool.taskType);
        const std::shared_ptr<CToolViewController> opened = ToolCatalog::makeTaskScreen(task);
        ASSERT_TRUE(opened);
        EXPECT_EQ(typeid(*opened), screenClass);

        // The screen's page exists.
        EXPECT_TRUE(QFile::exists(QStringLiteral(OSTREL_QML_SCREENS "/%1.qml").arg(fresh->screenName())));

        // The command line knows the name; its help and the overview tell what the row says
        // of the command and list every option of the row.
        const CliResult help = runCli({name, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.startsWith("usage: ostrel-cli " + name + " ")) << help.out.toStdString();
        const QString summary = QString::fromUtf8(tool.command.summary);
        EXPECT_TRUE(help.out.contains(summary)) << help.out.toStdString();
        EXPECT_TRUE(overview.out.contains(QString(summary).replace(u'\n', QStringLiteral("\n      "))));
        for (const ToolOptionField &field : tool.options) {
            const QString flag = field.kind == ToolOptionField::Choice ? "--" + field.choices().constFirst() : field.flag();
            EXPECT_TRUE(help.out.contains(flag)) << field.key;
        }
        EXPECT_TRUE(help.out.contains("[--save] [--json]\n")) << help.out.toStdString();
        // The servers command, which runs any tool on a saved server, names it.
        EXPECT_TRUE(runnable.contains(name)) << runnable.join(u' ').toStdString();
    }

    // The JSON records call each stored task's tool by the tool's name.
    const CliResult history = runCli({"history", "--json"});
    ASSERT_EQ(history.status, 0) << history.err.toStdString();
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        if (tool.taskType == TaskTypePortScan)   // the picker stores no port scan task
            continue;
        EXPECT_TRUE(history.out.contains(QStringLiteral("\"tool\":\"%1\"").arg(tool.name))) << tool.name;
    }
}

// The exit status follows the run's events, never its transcript text.
TEST(ToolOutcome, StatusFollowsEachToolsRule)
{
    const auto rule = [](int32_t taskType) { return ToolCatalog::toolOfTask(taskType)->exitRule; };
    struct Case
    {
        int32_t taskType;
        std::vector<const char *> events;
        bool stopped;
        int status;
    };
    const Case cases[] = {
        {TaskTypePing, {"start", "timeout", "reply", "statistics"}, true, 0},
        {TaskTypePing, {"start", "timeout", "timeout", "statistics"}, true, 1},
        {TaskTypePing, {"error"}, false, 1},
        {TaskTypeTraceRoute, {"start", "hop", "hop"}, false, 0},
        {TaskTypeTraceRoute, {"start", "hop"}, true, 1},
        {TaskTypeTraceRoute, {"start", "error"}, false, 1},
        {TaskTypeDNSLookup, {"record"}, false, 0},
        {TaskTypeDNSLookup, {}, false, 1},
        {TaskTypeWhois, {"server", "answer"}, false, 0},
        {TaskTypeWhois, {"server", "error"}, false, 1},
        {TaskTypeWhois, {"server"}, true, 1},
        {TaskTypePortScan, {"statistics"}, true, 0},
        {TaskTypeServerMonitor, {"check", "check"}, true, 0},
    };
    for (const Case &c : cases) {
        ToolOutcome outcome(rule(c.taskType));
        for (const char *kind : c.events)
            outcome.heard(CToolEvent(kind));
        EXPECT_EQ(outcome.status(c.stopped), c.status) << c.taskType << " " << c.events.size();
    }
}

// The sentence a screen reader says after a run: how it ended, with the counts of the
// run's own summary where it gave one.
TEST(ToolOutcome, SummaryTellsHowTheRunEndedAndItsCounts)
{
    const auto pingStatistics = [](qulonglong transmitted, qulonglong received) {
        return CToolEvent("statistics").add("transmitted", transmitted).add("received", received);
    };
    struct Case
    {
        int32_t taskType;
        const char *title;
        std::vector<CToolEvent> events;
        bool stopped;
        const char *summary;
    };
    const Case cases[] = {
        {TaskTypePing, "Ping", {CToolEvent("reply"), pingStatistics(4, 4)}, true, "Ping finished: 4 of 4 replies"},
        {TaskTypePing, "Ping", {CToolEvent("timeout"), pingStatistics(3, 0)}, true, "Ping stopped: 0 of 3 replies"},
        {TaskTypePing, "Ping", {CToolEvent::error("unknown host")}, false, "Ping failed"},
        {TaskTypeTraceRoute, "Traceroute", {CToolEvent("hop")}, false, "Traceroute finished"},
        {TaskTypeTraceRoute, "Traceroute", {CToolEvent("hop")}, true, "Traceroute stopped"},
        {TaskTypePortScan, "Port Scan", {CToolEvent("statistics").add("probed", 1024).add("open", 2)}, false,
         "Port Scan finished: 2 of 1024 ports open"},
    };
    for (const Case &c : cases) {
        ToolOutcome outcome(ToolCatalog::toolOfTask(c.taskType)->exitRule);
        for (const CToolEvent &event : c.events)
            outcome.heard(event);
        EXPECT_EQ(outcome.summary(QString::fromLatin1(c.title), c.stopped), QString::fromLatin1(c.summary));
    }
}

// The real commands on loopback and on names the resolver refuses without asking anyone.
TEST_F(ToolCatalogTest, CommandExitStatusComesFromEvents)
{
    struct Case
    {
        QStringList args;
        int status;
    };
    std::vector<Case> cases = {
        {{"dns", kUnresolvable}, 1},
        {{"traceroute", kUnresolvable}, 1},
        {{"portscan", "127.0.0.1", "1"}, 0},
    };
    if (canOpenIcmpSocket(AF_INET)) {
        cases.push_back({{"ping", "127.0.0.1", "--count", "1"}, 0});
        cases.push_back({{"ping", kUnresolvable}, 1});
    }
    for (const Case &c : cases) {
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.join(u' ').toStdString() << "\n" << result.out.toStdString();
    }
}
