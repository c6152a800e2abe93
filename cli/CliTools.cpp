#include "CliTools.h"

#include "CliUsage.h"
#include "ConsoleMonitorUI.h"
#include "ConsoleToolSession.h"
#include "engines/CPingWrapperOutputStream.h"
#include "engines/CWhoisWrapper.h"
#include "screens/CDNSLookupViewController.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CServerMonitorViewController.h"
#include "screens/CTraceRouteViewController.h"
#include "screens/CWhoisViewController.h"

#include <QCommandLineParser>
#include <cstdio>
#include <functional>

namespace {

// The arguments of a tool command: the host (and as many more positional arguments as
// the command takes) and the options given. Null on bad usage, after printing it.
std::unique_ptr<QCommandLineParser> parseToolArgs(const char *command, const QStringList &args,
                                                  const QList<QCommandLineOption> &options,
                                                  qsizetype positional = 1)
{
    auto parser = std::make_unique<QCommandLineParser>();
    parser->addOption(QCommandLineOption(QStringLiteral("save")));
    parser->addOptions(options);
    if (!parser->parse(QStringList{QString::fromLatin1(command)} + args)
        || parser->positionalArguments().size() != positional) {
        CliUsage::badCall(QString::fromLatin1(command));
        return nullptr;
    }
    return parser;
}

QString hostOf(const QCommandLineParser &parser)
{
    return parser.positionalArguments().constFirst();
}

// How a run ends in an exit status: each judge hears the tool's lines from Start on and
// gives the status once the run is idle. A command and a rerun of its task share them.
using Verdict = std::function<int()>;

// 0 when any reply came, 1 when none; limit > 0 stops the run after that many requests.
Verdict judgePing(CPingViewController &tool, ConsoleToolRun &run, int limit)
{
    auto replies = std::make_shared<int>(0);
    auto requests = std::make_shared<int>(0);
    // Each reply, time-out or send failure ends one request; the count stops the run.
    tool.setLineObserver([replies, requests, &run, limit](const QString &, int kind) {
        if (kind == CPingWrapperOutputStream::Reply)
            ++*replies;
        if (kind != CPingWrapperOutputStream::Information && ++*requests == limit)
            run.stop();
    });
    return [replies] { return *replies > 0 ? 0 : 1; };
}

Verdict judgeTraceroute(CTraceRouteViewController &tool, ConsoleToolRun &run)
{
    auto failed = std::make_shared<bool>(false);
    tool.setLineObserver([failed](const QString &, int kind) {
        *failed = *failed || kind == CTraceRouteViewController::FailureLine;
    });
    return [failed, &run] { return run.wasStopped() || *failed ? 1 : 0; };
}

Verdict judgeDns(CDNSLookupViewController &tool)
{
    auto found = std::make_shared<bool>(false);
    tool.setLineObserver([found](const QString &block, int) { *found = !block.endsWith(QStringLiteral("No Response.")); });
    return [found] { return *found ? 0 : 1; };
}

Verdict judgeWhois(CWhoisViewController &tool)
{
    auto answered = std::make_shared<bool>(false);
    tool.setLineObserver([answered](const QString &text, int) { *answered = !CWhoisWrapper::isFailureText(text); });
    return [answered] { return *answered ? 0 : 1; };
}

} // namespace

int CliTools::ping(const QStringList &args)
{
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("N"));
    const auto parser = parseToolArgs("ping", args, {count});
    if (!parser)
        return 2;
    bool countIsNumber = true;
    const int limit = parser->isSet(count) ? parser->value(count).toInt(&countIsNumber) : 0;
    if (!countIsNumber || (parser->isSet(count) && limit <= 0))
        return CliUsage::badCall(QStringLiteral("ping"));

    auto tool = std::make_shared<CPingViewController>();
    ConsoleToolRun run(tool);
    const Verdict verdict = judgePing(*tool, run, limit);
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return verdict();
}

int CliTools::traceroute(const QStringList &args)
{
    const auto parser = parseToolArgs("traceroute", args, {});
    if (!parser)
        return 2;
    auto tool = std::make_shared<CTraceRouteViewController>();
    ConsoleToolRun run(tool);
    const Verdict verdict = judgeTraceroute(*tool, run);
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return verdict();
}

int CliTools::dns(const QStringList &args)
{
    const auto parser = parseToolArgs("dns", args, {});
    if (!parser)
        return 2;
    auto tool = std::make_shared<CDNSLookupViewController>();
    ConsoleToolRun run(tool);
    const Verdict verdict = judgeDns(*tool);
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return verdict();
}

int CliTools::whois(const QStringList &args)
{
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("S"));
    const auto parser = parseToolArgs("whois", args, {server});
    if (!parser)
        return 2;
    auto tool = std::make_shared<CWhoisViewController>();
    ConsoleWhoisServerUI serverField(parser->value(server));
    tool->setServerUI(&serverField);
    ConsoleToolRun run(tool);
    const Verdict verdict = judgeWhois(*tool);
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return verdict();
}

int CliTools::portscan(const QStringList &args)
{
    const auto parser = parseToolArgs("portscan", args, {}, 2);
    if (!parser)
        return 2;
    auto tool = std::make_shared<CPortScanViewController>();
    std::unique_ptr<ConsolePortScanUI> ports;   // outlives the run, which still uses it when it ends
    ConsoleToolRun run(tool);
    ports = std::make_unique<ConsolePortScanUI>(run.session(), parser->positionalArguments().at(1));
    tool->setPortScanUI(ports.get());
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return 0;
}

int CliTools::monitor(const QStringList &args)
{
    const MonitorOptions options;
    const auto parser = parseToolArgs("monitor", args, {options.interval, options.timeout, options.expectCurrent});
    if (!parser)
        return 2;
    auto tool = std::make_shared<CServerMonitorViewController>();
    ConsoleMonitorUI monitorUI;
    tool->setMonitorUI(&monitorUI);
    ConsoleToolRun run(tool);
    int refused = 0;
    const bool hasSettings = parser->isSet(options.interval) || parser->isSet(options.timeout)
        || parser->isSet(options.expectCurrent);
    const auto prepare = [&] {
        refused = hasSettings ? chooseMonitorSettings(*tool, monitorUI, *parser, options) : 0;
        return refused == 0;
    };
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save")), prepare))
        return refused ? refused : 2;
    run.waitUntilIdle();
    return 0;
}

int CliTools::rerun(const std::shared_ptr<CToolViewController> &tool)
{
    const std::shared_ptr<CTaskItem> task = tool->taskItem;
    // The parts of a screen that a command takes from its options come from the task.
    ConsoleWhoisServerUI serverField(task->strWhoisServer);
    ConsoleMonitorUI monitorUI;
    std::unique_ptr<ConsolePortScanUI> ports;   // outlives the run, which still uses it when it ends
    ConsoleToolRun run(tool);
    Verdict verdict = [] { return 0; };
    if (auto *ping = dynamic_cast<CPingViewController *>(tool.get())) {
        verdict = judgePing(*ping, run, 0);
    } else if (auto *trace = dynamic_cast<CTraceRouteViewController *>(tool.get())) {
        verdict = judgeTraceroute(*trace, run);
    } else if (auto *dnsTool = dynamic_cast<CDNSLookupViewController *>(tool.get())) {
        verdict = judgeDns(*dnsTool);
    } else if (auto *whoisTool = dynamic_cast<CWhoisViewController *>(tool.get())) {
        whoisTool->setServerUI(&serverField);
        verdict = judgeWhois(*whoisTool);
    } else if (auto *portScan = dynamic_cast<CPortScanViewController *>(tool.get())) {
        ports = std::make_unique<ConsolePortScanUI>(run.session(), task->strTaskPort);
        portScan->setPortScanUI(ports.get());
    } else if (auto *monitorTool = dynamic_cast<CServerMonitorViewController *>(tool.get())) {
        monitorTool->setMonitorUI(&monitorUI);
    }
    if (!run.start(task->strTaskURL, false))
        return 2;
    run.waitUntilIdle();
    return verdict();
}
