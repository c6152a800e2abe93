#include "CliApp.h"
#include "CliCommands.h"
#include "CliTools.h"
#include "ConsoleAlertPresenter.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

const char *const kUsage =
    "usage: ostrel-cli [--yes] COMMAND [ARGS]\n"
    "commands:\n"
    "  history                      list the stored tasks, newest first\n"
    "  servers list                 list the saved servers\n"
    "  servers add HOST [--port PORTS] [--name NAME] [--whois SERVER]\n"
    "                               PORTS: ports and ranges, e.g. 22,80,8000-8080\n"
    "  servers remove HOST...\n"
    "  ping HOST [--count N] [--save]\n"
    "                               ping until Ctrl-C or N requests; --save adds HOST to\n"
    "                               the servers; exit 0 when any reply came, 1 when none\n"
    "  traceroute HOST [--save]     trace the route hop by hop until the end or Ctrl-C\n"
    "  dns NAME [--save]            look up the A, AAAA and MX records of NAME\n"
    "  whois QUERY [--server S] [--save]\n"
    "                               ask the whois server S, or follow the referral\n"
    "                               from the default server\n"
    "  portscan HOST PORTS [--save]  probe the TCP ports of HOST one by one (PORTS as for\n"
    "                               servers add; Ctrl-C stops after the probe in flight)\n"
    "Data lives in $OSTREL_HOME (default ~/.local/share/ostrel).\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool assumeYes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.isEmpty() || args.constFirst() == u"--help" || args.constFirst() == u"-h") {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }

    ConsoleAlertPresenter alerts(assumeYes);
    CAlertView::setPresenter(&alerts);

    const QString command = args.takeFirst();
    int status = 2;
    if (command == u"history")
        status = CliCommands::history(args);
    else if (command == u"servers")
        status = CliCommands::servers(args);
    else if (command == u"ping")
        status = CliTools::ping(args);
    else if (command == u"traceroute")
        status = CliTools::traceroute(args);
    else if (command == u"dns")
        status = CliTools::dns(args);
    else if (command == u"whois")
        status = CliTools::whois(args);
    else if (command == u"portscan")
        status = CliTools::portscan(args);
    else
        std::fprintf(stderr, "ostrel-cli: unknown command \"%s\"\n%s", qPrintable(command), kUsage);

    // Let queued alerts be printed and answered before leaving.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    if (status == 0 && alerts.sawWarning())
        status = 1;
    CAlertView::setPresenter(nullptr);
    CliApp::shutdown();
    return status;
}
