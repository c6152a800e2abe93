#include "CliTools.h"

#include "CliUsage.h"
#include "ConsoleMonitorUI.h"
#include "ConsoleToolSession.h"
#include "MonitorMetrics.h"
#include "MonitorRun.h"
#include "MonitorService.h"
#include "screens/ToolOutcome.h"
#include "screens/CDNSLookupViewController.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CServerMonitorViewController.h"
#include "screens/CWhoisViewController.h"
#include "screens/ToolCatalog.h"

#include <QCommandLineParser>
#include <cstdio>
#include <functional>

namespace {

// The arguments of a tool command: the host (and as many more positional arguments as
// the command takes), the options given and the tool's own options, checked. Null on bad
// usage or a refused option, after saying why.
struct ToolArgs
{
    QCommandLineParser parser;
    CToolOptions options;
};

// Each option field of the tool as a command-line option: a choice is one flag per word.
void addFieldOptions(QCommandLineParser &parser, const ToolDescriptor &tool)
{
    for (const ToolOptionField &field : tool.options) {
        if (field.kind == ToolOptionField::Choice) {
            for (const QString &word : field.choices())
                parser.addOption(QCommandLineOption(word));
        } else if (field.kind == ToolOptionField::Flag) {
            parser.addOption(QCommandLineOption(QLatin1String(field.key)));
        } else {
            parser.addOption(QCommandLineOption(QLatin1String(field.key), QString(), QLatin1String(field.valueName)));
        }
    }
}

// The tool's options the command line gives; a choice given twice is refused.
QString readFieldOptions(const QCommandLineParser &parser, const ToolDescriptor &tool, CToolOptions &options)
{
    for (const ToolOptionField &field : tool.options) {
        const QString key = QLatin1String(field.key);
        if (field.kind == ToolOptionField::Flag) {
            if (parser.isSet(key))
                options.set(key, QStringLiteral("1"));
            continue;
        }
        if (field.kind != ToolOptionField::Choice) {
            if (!parser.isSet(key))
                continue;
            // An empty value is refused, not taken for the default.
            if (parser.value(key).trimmed().isEmpty())
                return QStringLiteral("--%1 needs a value").arg(key);
            options.set(key, parser.value(key));
            continue;
        }
        for (const QString &word : field.choices()) {
            if (!parser.isSet(word))
                continue;
            if (options.has(key))
                return QStringLiteral("--%1 and --%2 cannot be given together").arg(options.value(key), word);
            options.set(key, word);
        }
    }
    return ToolOptionField::checkAll(tool.options, options);
}

// `positional` arguments are taken, or from `fewest` up to that many.
std::unique_ptr<ToolArgs> parseToolArgs(const ToolDescriptor &tool, const QStringList &args,
                                        const QList<QCommandLineOption> &options = {}, qsizetype positional = 1,
                                        qsizetype fewest = -1)
{
    const QString command = QLatin1String(tool.name);
    auto parsed = std::make_unique<ToolArgs>();
    QCommandLineParser &parser = parsed->parser;
    parser.addOption(QCommandLineOption(QStringLiteral("save")));
    parser.addOption(QCommandLineOption(QStringLiteral("json")));
    parser.addOptions(options);
    addFieldOptions(parser, tool);
    const qsizetype given = parser.parse(QStringList{command} + args) ? parser.positionalArguments().size() : -1;
    if (given < (fewest < 0 ? positional : fewest) || given > positional) {
        CliUsage::badCall(command);
        return nullptr;
    }
    const QString refusal = readFieldOptions(parser, tool, parsed->options);
    if (!refusal.isEmpty()) {
        JsonLines::printProblem(refusal);
        CliUsage::badCall(command);
        return nullptr;
    }
    return parsed;
}

const ToolDescriptor &toolOf(int32_t taskType)
{
    return *ToolCatalog::toolOfTask(taskType);
}

QString hostOf(const ToolArgs &args)
{
    return args.parser.positionalArguments().constFirst();
}

// Hears the run's events for its exit status, by the rule of the task type's tool; the
// result tells it once the run is idle.
std::function<int()> watchOutcome(ConsoleToolRun &run, int32_t taskType)
{
    const ToolDescriptor *tool = ToolCatalog::toolOfTask(taskType);
    auto outcome = std::make_shared<ToolOutcome>(tool ? tool->exitRule : ToolExitRule{});
    run.listen([outcome](const CToolEvent &event) { outcome->heard(event); });
    return [outcome, &run] { return outcome->status(run.wasStopped()); };
}

// Starts the run with the host, the tool's options, the --save and the --json choices of
// the command line.
bool startRun(ConsoleToolRun &run, CToolViewController &tool, const ToolArgs &args)
{
    const QCommandLineParser &parser = args.parser;
    run.setJsonOutput(parser.isSet(QStringLiteral("json")) ? std::make_shared<JsonRunOutput>() : nullptr);
    return run.start(hostOf(args), parser.isSet(QStringLiteral("save")), [&] {
        tool.setRunOptions(args.options);
        return true;
    });
}

// Runs the tool's screen with the host and options read from its command line.
int runParsed(const ToolDescriptor &descriptor, const ToolArgs &args)
{
    const std::shared_ptr<CToolViewController> tool = descriptor.makeScreen();
    ConsoleToolRun run(tool);
    const auto status = watchOutcome(run, descriptor.taskType);
    if (!startRun(run, *tool, args))
        return 2;
    run.waitUntilIdle();
    return run.report(status());
}

} // namespace

int CliTools::runTool(const ToolDescriptor &descriptor, const QStringList &args)
{
    // The commands whose tools read more than the host and their options.
    static const std::pair<int32_t, int (*)(const QStringList &)> kOwnCommands[] = {
        {TaskTypeDNSLookup, dns}, {TaskTypeWhois, whois}, {TaskTypePortScan, portscan}, {TaskTypeServerMonitor, monitor}};
    for (const auto &[taskType, command] : kOwnCommands) {
        if (taskType == descriptor.taskType)
            return command(args);
    }
    const auto parsed = parseToolArgs(descriptor, args);
    return parsed ? runParsed(descriptor, *parsed) : 2;
}

int CliTools::dns(const QStringList &args)
{
    const ToolDescriptor &tool = toolOf(TaskTypeDNSLookup);
    const auto parsed = parseToolArgs(tool, args);
    if (!parsed)
        return 2;
    // -x asks for the name of an address; a name has none to ask for.
    if (parsed->options.has(QStringLiteral("x")) && !CDNSLookupViewController::offersReverseLookup(hostOf(*parsed))) {
        JsonLines::printProblem(QStringLiteral("-x needs an IPv4 or IPv6 address, not \"%1\"").arg(hostOf(*parsed)));
        return CliUsage::badCall(QLatin1String(tool.name));
    }
    return runParsed(tool, *parsed);
}

int CliTools::whois(const QStringList &args)
{
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("S"));
    const auto parsed = parseToolArgs(toolOf(TaskTypeWhois), args, {server});
    if (!parsed)
        return 2;
    if (parsed->parser.isSet(server) && parsed->options.has(QStringLiteral("rdap"))) {
        JsonLines::printProblem(QStringLiteral("--server and --rdap cannot be given together"));
        return CliUsage::badCall(QStringLiteral("whois"));
    }
    auto tool = std::make_shared<CWhoisViewController>();
    ConsoleWhoisServerUI serverField(parsed->parser.value(server));
    tool->setServerFieldUI(&serverField);
    ConsoleToolRun run(tool);
    const auto status = watchOutcome(run, TaskTypeWhois);
    if (!startRun(run, *tool, *parsed))
        return 2;
    run.waitUntilIdle();
    if (tool->offersRdap())
        std::fputs("ostrel-cli: nothing came over port 43; the registry may answer over RDAP (--rdap)\n", stderr);
    return run.report(status());
}

int CliTools::portscan(const QStringList &args)
{
    const auto parsed = parseToolArgs(toolOf(TaskTypePortScan), args, {}, 2, 1);
    if (!parsed)
        return 2;
    // A preset stands in for the port list: one of the two is given.
    if (parsed->options.has(QStringLiteral("preset")) != (parsed->parser.positionalArguments().size() == 1))
        return CliUsage::badCall(QStringLiteral("portscan"));
    auto tool = std::make_shared<CPortScanViewController>();
    std::unique_ptr<ConsolePortScanUI> ports;   // outlives the run, which still uses it when it ends
    ConsoleToolRun run(tool);
    ports = std::make_unique<ConsolePortScanUI>(run, parsed->parser.positionalArguments().value(1));
    tool->setPortScanProgressUI(ports.get());
    if (!startRun(run, *tool, *parsed))
        return 2;
    run.waitUntilIdle();
    return run.report(0);
}

int CliTools::monitor(const QStringList &args)
{
    const MonitorOptions options;
    const QCommandLineOption moreURLs(QStringLiteral("url"), QString(), QStringLiteral("URL"));
    const QCommandLineOption metricsAt(QStringLiteral("metrics"), QString(), QStringLiteral("[ADDR:]PORT"));
    const QCommandLineOption config(QStringLiteral("config"), QString(), QStringLiteral("FILE"));
    // One address, or none with a file of them.
    const auto parsed = parseToolArgs(toolOf(TaskTypeServerMonitor), args,
                                      {options.interval, options.timeout, options.expectCurrent, moreURLs, metricsAt,
                                       config},
                                      1, 0);
    if (!parsed)
        return 2;
    const QCommandLineParser *parser = &parsed->parser;
    // The file holds the addresses with their settings; only the metrics and the output's
    // form are chosen here.
    if (parser->isSet(config)) {
        if (!parser->positionalArguments().isEmpty() || parser->isSet(moreURLs) || parser->isSet(QStringLiteral("save"))
            || !monitorSettings(*parser, options).isDefault())
            return CliUsage::badCall(QStringLiteral("monitor"));
        return MonitorService::run(parser->value(config),
                                   parser->isSet(metricsAt) ? std::optional(parser->value(metricsAt)) : std::nullopt,
                                   parser->isSet(QStringLiteral("json")));
    }
    if (parser->positionalArguments().size() != 1)
        return CliUsage::badCall(QStringLiteral("monitor"));
    // Several addresses at once only for the metrics, whose samples carry the address.
    if (parser->isSet(moreURLs) && !parser->isSet(metricsAt))
        return CliUsage::badCall(QStringLiteral("monitor"));
    if (!acceptsMonitorOptions(*parser, options))
        return 2;
    const QStringList hosts = parser->positionalArguments() + parser->values(moreURLs);
    // Every address is checked before the first run stores anything; a blank one is left
    // to its screen, whose own alert says so.
    for (const QString &host : hosts) {
        const QString trimmed = CToolViewController::trimBlanksAndTabs(host);
        if (!trimmed.isEmpty() && !CServerMonitorViewController::acceptsAddress(trimmed))
            return 2;
    }
    int status = 0;
    std::unique_ptr<MonitorMetrics> metrics;
    if (parser->isSet(metricsAt) && !(metrics = MonitorMetrics::listenAt(parser->value(metricsAt), &status)))
        return status;

    const MonitorSettings settings = monitorSettings(*parser, options);
    const auto json = parser->isSet(QStringLiteral("json")) ? std::make_shared<JsonRunOutput>() : nullptr;
    std::vector<std::unique_ptr<MonitorRun>> runs;
    for (const QString &host : hosts) {
        MonitorRun &each = *runs.emplace_back(std::make_unique<MonitorRun>(runs.size() > 0));
        each.run.setJsonOutput(json);
        if (metrics)
            each.reportTo(*metrics, host);
        if (const int refused = each.start(host, parser->isSet(QStringLiteral("save")), settings)) {
            for (const auto &started : runs)
                started->run.stop();
            return refused;
        }
    }
    // Ctrl-C stops the first run, and the others with it.
    runs.front()->run.waitUntilIdle();
    for (const auto &other : runs) {
        other->run.stop("interrupted");
        other->run.waitUntilIdle();
    }
    return runs.front()->run.report(0);
}

namespace {

// A task's screen run on the console: with `again` the task runs on its own record and
// log even when it has one, else as a list opens it (at once only when it has no log).
int runOnConsole(const std::shared_ptr<CToolViewController> &tool, bool again)
{
    const std::shared_ptr<CTaskItem> task = tool->taskItem;
    // The tools' own fields come from the task; they outlive the run, which still uses
    // them when it ends.
    ConsoleWhoisServerUI serverField(task->strWhoisServer);
    ConsoleMonitorUI monitorUI;
    std::unique_ptr<ConsolePortScanUI> ports;
    if (auto *whois = dynamic_cast<CWhoisViewController *>(tool.get()))
        whois->setServerFieldUI(&serverField);
    if (auto *monitor = dynamic_cast<CServerMonitorViewController *>(tool.get()))
        monitor->setMonitorUI(&monitorUI);
    ConsoleToolRun run(tool);
    if (auto *portScan = dynamic_cast<CPortScanViewController *>(tool.get())) {
        ports = std::make_unique<ConsolePortScanUI>(run, task->strTaskPort);
        portScan->setPortScanProgressUI(ports.get());
    }
    const auto status = watchOutcome(run, task->nTaskType);
    if (!(again ? run.start(task->strTaskURL, false) : run.startStoredTask()))
        return 2;
    run.waitUntilIdle();
    return run.report(status());
}

} // namespace

int CliTools::rerun(const std::shared_ptr<CToolViewController> &tool)
{
    return runOnConsole(tool, true);
}

int CliTools::runTask(const std::shared_ptr<CTaskItem> &task)
{
    auto tool = ToolCatalog::makeTaskScreen(task);
    if (!tool) {
        std::fputs("ostrel-cli: no tool runs this task\n", stderr);
        return 2;
    }
    return runOnConsole(tool, false);
}
