#include "CliTools.h"

#include "CliUsage.h"
#include "ConsoleMonitorUI.h"
#include "ConsoleToolSession.h"
#include "MonitorMetrics.h"
#include "ToolOutcome.h"
#include "engines/CDnsExchange.h"
#include "screens/CDNSLookupViewController.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CServerMonitorViewController.h"
#include "screens/CWhoisViewController.h"
#include "screens/ToolCatalog.h"

#include <QCommandLineParser>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// The arguments of a tool command: the host (and as many more positional arguments as
// the command takes) and the options given. Null on bad usage, after printing it.
std::unique_ptr<QCommandLineParser> parseToolArgs(const char *command, const QStringList &args,
                                                  const QList<QCommandLineOption> &options,
                                                  qsizetype positional = 1)
{
    auto parser = std::make_unique<QCommandLineParser>();
    parser->addOption(QCommandLineOption(QStringLiteral("save")));
    parser->addOption(QCommandLineOption(QStringLiteral("json")));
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

// Hears the run's events for its exit status, by the rule of the task type's tool; the
// result tells it once the run is idle.
std::function<int()> watchOutcome(ConsoleToolRun &run, int32_t taskType)
{
    const ToolDescriptor *tool = ToolCatalog::toolOfTask(taskType);
    auto outcome = std::make_shared<ToolOutcome>(tool ? tool->exitRule : ToolExitRule{});
    run.listen([outcome](const CToolEvent &event) { outcome->heard(event); });
    return [outcome, &run] { return outcome->status(run.wasStopped()); };
}

// Each reply, time-out or failure ends one ping request; the run stops after `limit` of
// them, once the line of the last one has been shown.
void stopPingAfter(ConsoleToolRun &run, int limit)
{
    auto requests = std::make_shared<int>(0);
    run.listen([&run, requests, limit](const CToolEvent &event) {
        const bool endsRequest = event.kind == u"reply" || event.kind == u"timeout" || event.kind == u"error";
        if (endsRequest && ++*requests == limit)
            QMetaObject::invokeMethod(&run, [&run] { run.stop("count"); }, Qt::QueuedConnection);
    });
}

// Starts the run with the host, the --save and the --json choices of the command line.
bool startRun(ConsoleToolRun &run, const QCommandLineParser &parser, const std::function<bool()> &prepare = {})
{
    run.setJsonOutput(parser.isSet(QStringLiteral("json")) ? std::make_shared<JsonRunOutput>() : nullptr);
    return run.start(hostOf(parser), parser.isSet(QStringLiteral("save")), prepare);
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
    const auto status = watchOutcome(run, TaskTypePing);
    if (limit > 0)
        stopPingAfter(run, limit);
    if (!startRun(run, *parser))
        return 2;
    run.waitUntilIdle();
    return run.report(status());
}

int CliTools::runTool(const ToolDescriptor &descriptor, const QStringList &args)
{
    // The commands whose tools read more than the host.
    static const std::pair<int32_t, int (*)(const QStringList &)> kOwnCommands[] = {
        {TaskTypePing, ping}, {TaskTypeDNSLookup, dns}, {TaskTypeWhois, whois}, {TaskTypePortScan, portscan}, {TaskTypeServerMonitor, monitor}};
    for (const auto &[taskType, command] : kOwnCommands) {
        if (taskType == descriptor.taskType)
            return command(args);
    }
    const auto parser = parseToolArgs(descriptor.name, args, {});
    if (!parser)
        return 2;
    ConsoleToolRun run(descriptor.makeScreen());
    const auto status = watchOutcome(run, descriptor.taskType);
    if (!startRun(run, *parser))
        return 2;
    run.waitUntilIdle();
    return run.report(status());
}

namespace {

// The lookup options of the dns command line; nothing (after saying why) when one is bad.
std::optional<CDnsLookupOptions> dnsOptionsOf(const QCommandLineParser &parser, const QCommandLineOption &type,
                                              const QCommandLineOption &server, const QCommandLineOption &tcp,
                                              const QCommandLineOption &reverse)
{
    CDnsLookupOptions options;
    options.reverse = parser.isSet(reverse);
    if (options.reverse) {
        if (!CDNSLookupViewController::offersReverseLookup(hostOf(parser))) {
            JsonLines::printProblem(QStringLiteral("-x needs an IPv4 or IPv6 address, not \"%1\"").arg(hostOf(parser)));
            return std::nullopt;
        }
        options.types = {CDnsLookupOptions::kTypePTR};
    }
    if (parser.isSet(type)) {
        const auto types = CDnsLookupOptions::parseTypes(parser.value(type));
        if (!types) {
            JsonLines::printProblem(QStringLiteral("--type \"%1\" is not a list of %2")
                                        .arg(parser.value(type), CDnsLookupOptions::typeNames().join(u',')));
            return std::nullopt;
        }
        options.types = *types;
    }
    options.server = parser.value(server);
    if (parser.isSet(server) && !CDnsExchange::parseServer(options.server)) {
        JsonLines::printProblem(QStringLiteral("--server \"%1\" is not IP, IP:PORT or [IPv6]:PORT").arg(options.server));
        return std::nullopt;
    }
    options.tcp = parser.isSet(tcp);
    return options;
}

} // namespace

int CliTools::dns(const QStringList &args)
{
    const QCommandLineOption type(QStringLiteral("type"), QString(), QStringLiteral("T"));
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("IP"));
    const QCommandLineOption tcp(QStringLiteral("tcp"));
    const QCommandLineOption reverse(QStringLiteral("x"));
    const auto parser = parseToolArgs("dns", args, {type, server, tcp, reverse});
    if (!parser)
        return 2;
    const std::optional<CDnsLookupOptions> options = dnsOptionsOf(*parser, type, server, tcp, reverse);
    if (!options)
        return CliUsage::badCall(QStringLiteral("dns"));
    auto tool = std::make_shared<CDNSLookupViewController>();
    tool->lookupOptions = *options;
    ConsoleToolRun run(tool);
    const auto status = watchOutcome(run, TaskTypeDNSLookup);
    if (!startRun(run, *parser))
        return 2;
    run.waitUntilIdle();
    return run.report(status());
}

int CliTools::whois(const QStringList &args)
{
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("S"));
    const QCommandLineOption rdap(QStringLiteral("rdap"));
    const auto parser = parseToolArgs("whois", args, {server, rdap});
    if (!parser)
        return 2;
    if (parser->isSet(server) && parser->isSet(rdap))
        return CliUsage::badCall(QStringLiteral("whois"));
    auto tool = std::make_shared<CWhoisViewController>();
    tool->useRdap = parser->isSet(rdap);
    ConsoleWhoisServerUI serverField(parser->value(server));
    tool->setServerUI(&serverField);
    ConsoleToolRun run(tool);
    const auto status = watchOutcome(run, TaskTypeWhois);
    if (!startRun(run, *parser))
        return 2;
    run.waitUntilIdle();
    if (tool->offersRdap())
        std::fputs("ostrel-cli: nothing came over port 43; the registry may answer over RDAP (--rdap)\n", stderr);
    return run.report(status());
}

int CliTools::portscan(const QStringList &args)
{
    const auto parser = parseToolArgs("portscan", args, {}, 2);
    if (!parser)
        return 2;
    auto tool = std::make_shared<CPortScanViewController>();
    std::unique_ptr<ConsolePortScanUI> ports;   // outlives the run, which still uses it when it ends
    ConsoleToolRun run(tool);
    ports = std::make_unique<ConsolePortScanUI>(run, parser->positionalArguments().at(1));
    tool->setPortScanUI(ports.get());
    if (!startRun(run, *parser))
        return 2;
    run.waitUntilIdle();
    return run.report(0);
}

namespace {

// One monitored address: its screen, the screen's settings part and the run.
struct MonitorRun
{
    explicit MonitorRun(bool besideOthers) : tool(std::make_shared<CServerMonitorViewController>())
    {
        tool->setMonitorUI(&monitorUI);
        tool->setRunsBesideOthers(besideOthers);
    }

    std::shared_ptr<CServerMonitorViewController> tool;
    ConsoleMonitorUI monitorUI;
    ConsoleToolRun run{tool};
};

// The metrics endpoint of --metrics [ADDR:]PORT, listening; null (after saying why) when
// the option is malformed (*status 2) or the address cannot be bound (*status 1).
std::unique_ptr<MonitorMetrics> listenForMetrics(const QString &option, int *status)
{
    QHostAddress address;
    quint16 port = 0;
    if (!MonitorMetrics::parseListenAddress(option, &address, &port)) {
        JsonLines::printProblem(QStringLiteral("--metrics \"%1\" is not a port from 1 to 65535, or ADDR:PORT with ADDR "
                                               "an IPv4 address or an IPv6 one in brackets")
                                    .arg(option));
        *status = CliUsage::badCall(QStringLiteral("monitor"));
        return nullptr;
    }
    auto metrics = std::make_unique<MonitorMetrics>();
    if (metrics->listen(address, port))
        return metrics;
    JsonLines::printProblem(QStringLiteral("cannot serve metrics on %1: %2").arg(option, metrics->errorString()));
    *status = 1;
    return nullptr;
}

} // namespace

int CliTools::monitor(const QStringList &args)
{
    const MonitorOptions options;
    const QCommandLineOption moreURLs(QStringLiteral("url"), QString(), QStringLiteral("URL"));
    const QCommandLineOption metricsAt(QStringLiteral("metrics"), QString(), QStringLiteral("[ADDR:]PORT"));
    const auto parser = parseToolArgs("monitor", args,
                                      {options.interval, options.timeout, options.expectCurrent, moreURLs, metricsAt});
    if (!parser)
        return 2;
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
    if (parser->isSet(metricsAt) && !(metrics = listenForMetrics(parser->value(metricsAt), &status)))
        return status;

    const bool hasSettings = parser->isSet(options.interval) || parser->isSet(options.timeout)
        || parser->isSet(options.expectCurrent);
    const auto json = parser->isSet(QStringLiteral("json")) ? std::make_shared<JsonRunOutput>() : nullptr;
    std::vector<std::unique_ptr<MonitorRun>> runs;
    for (const QString &host : hosts) {
        MonitorRun &each = *runs.emplace_back(std::make_unique<MonitorRun>(runs.size() > 0));
        each.run.setJsonOutput(json);
        if (metrics) {
            metrics->watch(CServerMonitorAgent::shownURL(
                CServerMonitorViewController::monitoredURL(CToolViewController::trimBlanksAndTabs(host))));
            each.run.listen([&metrics = *metrics](const CToolEvent &event) {
                if (event.kind == u"check")
                    metrics.record(event);
            });
        }
        int refused = 0;
        const auto prepare = [&] {
            refused = hasSettings ? chooseMonitorSettings(*each.tool, each.monitorUI, *parser, options) : 0;
            return refused == 0;
        };
        if (!each.run.start(host, parser->isSet(QStringLiteral("save")), prepare)) {
            for (const auto &started : runs)
                started->run.stop();
            return refused ? refused : 2;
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
        whois->setServerUI(&serverField);
    if (auto *monitor = dynamic_cast<CServerMonitorViewController *>(tool.get()))
        monitor->setMonitorUI(&monitorUI);
    ConsoleToolRun run(tool);
    if (auto *portScan = dynamic_cast<CPortScanViewController *>(tool.get())) {
        ports = std::make_unique<ConsolePortScanUI>(run, task->strTaskPort);
        portScan->setPortScanUI(ports.get());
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
