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
    int replies = 0;
    int requests = 0;
    // Each reply, time-out or send failure ends one request; the count stops the run.
    tool->setLineObserver([&](const QString &, int kind) {
        if (kind == CPingWrapperOutputStream::Reply)
            ++replies;
        if (kind != CPingWrapperOutputStream::Information && ++requests == limit)
            run.stop();
    });
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return replies > 0 ? 0 : 1;
}

int CliTools::traceroute(const QStringList &args)
{
    const auto parser = parseToolArgs("traceroute", args, {});
    if (!parser)
        return 2;
    auto tool = std::make_shared<CTraceRouteViewController>();
    ConsoleToolRun run(tool);
    bool failed = false;
    tool->setLineObserver([&](const QString &, int kind) {
        failed = failed || kind == CTraceRouteViewController::FailureLine;
    });
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return run.wasStopped() || failed ? 1 : 0;
}

int CliTools::dns(const QStringList &args)
{
    const auto parser = parseToolArgs("dns", args, {});
    if (!parser)
        return 2;
    auto tool = std::make_shared<CDNSLookupViewController>();
    ConsoleToolRun run(tool);
    bool found = false;
    tool->setLineObserver([&](const QString &block, int) { found = !block.endsWith(QStringLiteral("No Response.")); });
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return found ? 0 : 1;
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
    bool answered = false;
    tool->setLineObserver([&](const QString &text, int) { answered = !CWhoisWrapper::isFailureText(text); });
    if (!run.start(hostOf(*parser), parser->isSet(QStringLiteral("save"))))
        return 2;
    run.waitUntilIdle();
    return answered ? 0 : 1;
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
