#include "CliUsage.h"

#include <QStringList>
#include <cstdio>

namespace {

struct CommandUsage
{
    const char *name;
    const char *synopsis;   // one line per form of the command
    const char *description;
};

const CommandUsage kCommands[] = {
    {"history",
     "history [--json]\n"
     "history show ID [--json]\n"
     "history rerun ID\n"
     "history remove ID...",
     "list the stored tasks, newest first; show prints a task's log; rerun runs the task\n"
     "again on its own record and log (exit status as its tool's command); remove deletes\n"
     "tasks with their logs after a confirmation (--yes, or asked on a terminal)"},
    {"servers",
     "servers list [--search TEXT] [--json]\n"
     "servers add HOST [--port PORTS] [--name NAME] [--whois SERVER]\n"
     "servers edit SERVER [--host HOST] [--port PORTS] [--name NAME] [--whois SERVER]\n"
     "servers run SERVER TOOL\n"
     "servers remove HOST...",
     "list (by name; --search keeps names containing TEXT), save, change or forget servers,\n"
     "or run TOOL (ping, traceroute, dns, portscan, whois, monitor) on a saved server as the\n"
     "app's tool picker does; edit and run find SERVER by its host, else by its name"},
    {"settings", "settings [KEY [VALUE]]",
     "list the settings, show one, or change one (\"\" restores its built-in value)"},
    {"ping", "ping HOST [--count N] [--save] [--json]",
     "ping until Ctrl-C or N requests; --save adds HOST to the servers;\n"
     "exit 0 when any reply came, 1 when none"},
    {"traceroute", "traceroute HOST [--save] [--json]", "trace the route hop by hop until the end or Ctrl-C"},
    {"dns", "dns NAME [--save] [--json]", "look up the A, AAAA and MX records of NAME"},
    {"whois", "whois QUERY [--server S] [--save] [--json]",
     "ask the whois server S, or follow the referral from the default server"},
    {"portscan", "portscan HOST PORTS [--save] [--json]",
     "probe the TCP ports of HOST one by one (PORTS: ports and ranges, e.g. 22,80,8000-8080);\n"
     "Ctrl-C stops after the probe in flight"},
    {"lanscan", "lanscan [--json]",
     "sweep the local network of the default route for devices, printing each one as it\n"
     "answers and the network at the end; the network is saved and merged with later scans"},
    {"networks", "networks [--json]", "list the saved networks: name, BSSID, last scan, devices found/known"},
    {"wol", "wol IP MAC [--json]",
     "send a wake-on-LAN packet for MAC (aa:bb:cc:dd:ee:ff) to the broadcast address of IP's /24"},
    {"monitor",
     "monitor URL [--interval S] [--timeout S] [--expect-current] [--save] [--json]\n"
     "monitor URL [--url URL]... --metrics [ADDR:]PORT [OPTIONS]",
     "fetch URL every S seconds (at least 30, default 60; timeout at least 5, default 10) and\n"
     "print one entry per check until Ctrl-C; --expect-current takes the content URL\n"
     "delivers now as the only good answer; --metrics also serves OpenMetrics text at\n"
     "http://ADDR:PORT/metrics (ADDR: 127.0.0.1 unless given, [::1] for IPv6) for every URL"},
};

const CommandUsage *find(const QString &name)
{
    for (const CommandUsage &usage : kCommands) {
        if (name == QLatin1String(usage.name))
            return &usage;
    }
    return nullptr;
}

// Each line of text after a prefix, the first after `first`, the others after `rest`.
QString prefixLines(const char *text, const QString &first, const QString &rest)
{
    QString out;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += (i == 0 ? first : rest) + lines[i] + u'\n';
    return out;
}

} // namespace

QString CliUsage::command(const QString &name)
{
    const CommandUsage *usage = find(name);
    if (!usage)
        return {};
    return prefixLines(usage->synopsis, QStringLiteral("usage: ostrel-cli "), QStringLiteral("       ostrel-cli "));
}

QString CliUsage::all()
{
    QString out = QStringLiteral("usage: ostrel-cli [--yes] COMMAND [ARGS]\n"
                                 "       ostrel-cli COMMAND --help\n"
                                 "       ostrel-cli --help | --version\n"
                                 "commands:\n");
    for (const CommandUsage &usage : kCommands) {
        out += prefixLines(usage.synopsis, QStringLiteral("  "), QStringLiteral("  "));
        out += prefixLines(usage.description, QStringLiteral("      "), QStringLiteral("      "));
    }
    out += QStringLiteral("--yes answers yes where a command asks for confirmation.\n"
                          "--json prints JSON Lines in place of text (see docs/json.md).\n"
                          "Data lives in $OSTREL_HOME (default ~/.local/share/ostrel).\n");
    return out;
}

int CliUsage::badCall(const QString &name)
{
    std::fputs(qPrintable(command(name)), stderr);
    return 2;
}
