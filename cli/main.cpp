#include "AppVersion.h"
#include "BuildStamp.h"
#include "CliApp.h"
#include "CliCompletion.h"
#include "CliCommands.h"
#include "CliLan.h"
#include "CliTools.h"
#include "CliUsage.h"
#include "Common/BuildNumber.h"
#include "Common/Logging.h"
#include "ConsoleAlertPresenter.h"
#include "JournalLog.h"
#include "JsonLines.h"
#include "TerminalText.h"
#include "engines/RawIcmpBroker.h"
#include "screens/ToolCatalog.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

struct Command
{
    const char *name;
    int (*run)(const QStringList &args);
};

// Besides one command per tool, named after it.
const Command kCommands[] = {
    {"history", CliCommands::history}, {"servers", CliCommands::servers}, {"settings", CliCommands::settings},
    {"lanscan", CliLan::lanscan},      {"networks", CliLan::networks},    {"wol", CliLan::wol},
};

std::function<int(const QStringList &)> findCommand(const QString &name)
{
    for (const Command &command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run;
    }
    if (const ToolDescriptor *tool = ToolCatalog::toolNamed(name))
        return [tool](const QStringList &args) { return CliTools::runTool(*tool, args); };
    return {};
}

bool asksForHelp(const QStringList &args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

} // namespace

int main(int argc, char **argv)
{
    RawIcmpBroker::startIfPrivileged();
    QCoreApplication app(argc, argv);
    JournalLog::installMessageHandler();
    BuildNumber::set(QStringLiteral(OSTREL_BUILD_STRING));
    QStringList args = app.arguments().mid(1);
    // The shell completion's question; not a command of the usage.
    if (args.value(0) == u"__complete") {
        const int status = CliCompletion::complete(args.mid(1));
        CliApp::shutdown();
        return status;
    }
    const bool assumeYes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.isEmpty() || args.constFirst() == u"--help" || args.constFirst() == u"-h") {
        std::fputs(qPrintable(CliUsage::all()), args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.constFirst() == u"--version") {
        std::printf("ostrel-cli %s (build %s)\n", OSTREL_VERSION_STRING, OSTREL_BUILD_STRING);
        return 0;
    }
    const QString name = args.takeFirst();
    const auto command = findCommand(name);
    if (!command) {
        std::fprintf(stderr, "ostrel-cli: unknown command \"%s\"\n%s", qPrintable(TerminalText::line(name)),
                     qPrintable(CliUsage::all()));
        return 2;
    }
    if (asksForHelp(args)) {
        std::fputs(qPrintable(CliUsage::help(name)), stdout);
        return 0;
    }

    const bool json = args.contains(QStringLiteral("--json"));
    if (json)
        JsonLines::claimStandardOutput();
    ConsoleAlertPresenter alerts(assumeYes, json);
    CAlertView::setPresenter(&alerts);

    qCDebug(lcCli) << "command" << name << args;
    int status = command(args);
    // Let queued alerts be printed and answered before leaving.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    if (status == 0 && alerts.sawWarning())
        status = 1;
    qCDebug(lcCli) << "command" << name << "exits with" << status;
    CAlertView::setPresenter(nullptr);
    CliApp::shutdown();
    return status;
}
