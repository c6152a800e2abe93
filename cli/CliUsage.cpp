#include "CliUsage.h"

#include "screens/ToolCatalog.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

struct CommandUsage
{
    const char *name;
    // What the command does; nullptr for a host tool, whose row tells it, and for servers.
    const char *description = nullptr;
};

// The commands in the order `--help` lists them. A host tool missing here comes after them.
const CommandUsage kCommands[] = {
    {"history",
     "list the stored tasks, newest first; show prints a task's log; rerun runs the task\n"
     "again on its own record and log (exit status as its tool's command); remove deletes\n"
     "tasks with their logs after a confirmation (--yes, or asked on a terminal)"},
    {"servers"},
    {"settings", "list the settings, show one, or change one (\"\" restores its built-in value)"},
    {"ping"},
    {"traceroute"},
    {"dns"},
    {"whois"},
    {"portscan"},
    {"lanscan",
     "sweep the local network of the default route for devices, printing each one as it\n"
     "answers and the network at the end; the network is saved and merged with later scans"},
    {"networks", "list the saved networks: name, BSSID, last scan, devices found/known"},
    {"wol", "send a wake-on-LAN packet for MAC (aa:bb:cc:dd:ee:ff) to the broadcast address of IP's /24"},
    {"monitor"},
};

// What the servers command does; %1 is the host tools' names, from the tool table.
constexpr const char *kServersText = "list (by name), save, change or forget servers, or run TOOL (%1) on a saved "
                                     "server as the app's tool picker does; edit and run find SERVER by its host, "
                                     "else by its name";

using V = CliValue;

// The forms of the commands other than the host tools', and of the tools that read more
// than a host and their options; every other tool's is made from its row.
const CliForm kForms[] = {
    {"history", "", "history [--json]", {}},
    {"history", "show", "history show ID [--json]", {V::Task}},
    {"history", "rerun", "history rerun ID", {V::Task}},
    {"history", "remove", "history remove ID...", {V::Task, V::Task}},
    {"servers", "list", "servers list [--search TEXT] [--json]", {}},
    {"servers", "add", "servers add HOST [--port PORTS] [--name NAME] [--whois SERVER]", {V::Host}},
    {"servers", "edit", "servers edit SERVER [--host HOST] [--port PORTS] [--name NAME] [--whois SERVER]", {V::Server}},
    {"servers", "run", "servers run SERVER TOOL", {V::Server, V::Tool}},
    {"servers", "remove", "servers remove HOST...", {V::Server, V::Server}},
    {"settings", "", "settings [KEY [VALUE]]", {V::Setting}},
    {"whois", "", "whois QUERY [--server S | --rdap] [--save] [--json]", {V::Host}},
    {"portscan", "", "portscan HOST PORTS [--timeout S] [--save] [--json]", {V::Host}},
    {"portscan", "", "portscan HOST --top | --well-known | --all [--timeout S] [--save] [--json]", {V::Host}},
    {"lanscan", "", "lanscan [--pace MS] [--json]", {}},
    {"networks", "", "networks [--json]", {}},
    {"wol", "", "wol IP MAC [--json]", {}},
    {"monitor", "", "monitor URL [--interval S] [--timeout S] [--expect-current] [--save] [--json]", {V::Host}},
    {"monitor", "", "monitor URL [--url URL]... --metrics [ADDR:]PORT [OPTIONS]", {V::Host}},
    {"monitor", "", "monitor --config FILE [--metrics [ADDR:]PORT] [--json]", {}},
};

constexpr const char *kSave = "also add the host to the saved servers";
constexpr const char *kJson = "print JSON Lines in place of text (see docs/json.md)";
constexpr const char *kPorts = "ports and ranges from 1 to 65535 separated by commas, e.g. 22,80,8000-8080;\n"
                               "the port scan of the server walks them (default: 1-65535)";
constexpr const char *kName = "the name shown in the list (default: the host)";
constexpr const char *kWhois = "the whois server of its whois runs (default: the whois/default_server setting)";

const CliOption kOptions[] = {
    {"", "", "--yes", "", "answer yes where the command asks for confirmation"},
    {"", "", "--help", "", "print how to call the command, what it does and its options"},
    {"history", " show", "--json", "", kJson},
    {"servers", "list", "--search", "TEXT", "keep the servers whose name contains TEXT, case ignored (default: all)"},
    {"servers", "list", "--json", "", kJson},
    {"servers", "edit", "--host", "HOST", "the new host; a name that was only the host follows it"},
    {"servers", "add edit", "--port", "PORTS", kPorts},
    {"servers", "add edit", "--name", "NAME", kName},
    {"servers", "add edit", "--whois", "SERVER", kWhois},
    {"whois", "", "--server", "S",
     "the whois server to ask (default: the whois/default_server setting, whose referral\n"
     "is followed)"},
    {"monitor", "", "--interval", "S", "seconds from one check to the next, 30 to 99999 (default: 60)"},
    {"monitor", "", "--timeout", "S", "seconds a check may take, 5 to 99999 (default: 10)"},
    {"monitor", "", "--expect-current", "",
     "take the content URL delivers now as the only good answer (default: any answer\n"
     "is good)"},
    {"monitor", "", "--url", "URL", "one more URL to check the same way; may be repeated, only with --metrics"},
    {"monitor", "", "--metrics", "[ADDR:]PORT",
     "serve OpenMetrics text at http://ADDR:PORT/metrics; PORT 1 to 65535, ADDR an IPv4\n"
     "address or an IPv6 one in brackets (default: 127.0.0.1); no authentication"},
    {"monitor", "", "--config", "FILE",
     "the URLs to check with their settings: an INI file, one [URL] section each, with\n"
     "interval (30 to 99999, default 60), timeout (5 to 99999, default 10) and expect (the\n"
     "whole body of a good answer, default any answer); a mistake is told with its line\n"
     "and exits 2; SIGHUP reads the file again (see man ostrel-cli)"},
    {"lanscan", "", "--pace", "MS",
     "milliseconds from one probe of the sweep to the next, 2 to 10000\n"
     "(default: the setting lan/sweep_interval_ms, else 100)"},
    {"lanscan", "", "--json", "", kJson},
    {"networks", "", "--json", "", kJson},
    {"wol", "", "--json", "", kJson},
};

// Texts the generated rows point into; never freed.
const char *keptText(const QString &text)
{
    static std::deque<QByteArray> texts;
    return texts.emplace_back(text.toUtf8()).constData();
}

// The options of each tool's own fields, then the rows above, then --save and --json of
// every tool. A choice is one flag per word, its meaning the matching part of the field's
// meaning (parts separated by "|").
std::vector<CliOption> allOptions()
{
    std::vector<CliOption> rows;
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        for (const ToolOptionField &field : tool.options) {
            if (field.kind != ToolOptionField::Choice) {
                rows.push_back({tool.name, "", keptText(field.flag()), field.valueName, field.meaning});
                continue;
            }
            const QStringList meanings = QString::fromUtf8(field.meaning).split(u'|');
            const QStringList words = field.choices();
            for (qsizetype i = 0; i < words.size(); ++i)
                rows.push_back({tool.name, "", keptText(QStringLiteral("--") + words[i]), "", keptText(meanings.value(i))});
        }
    }
    rows.insert(rows.end(), std::begin(kOptions), std::end(kOptions));
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        rows.push_back({tool.name, "", "--save", "", kSave});
        rows.push_back({tool.name, "", "--json", "", kJson});
    }
    return rows;
}

// The words of text in lines of at most ToolCommandHelp::kLineWidth characters (a longer
// word alone).
QString wrapped(const QString &text)
{
    QString out, line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > ToolCommandHelp::kLineWidth) {
            out += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return out + line;
}

// Every command in the order of kCommands, then the tools it does not name; a tool's
// description is its row's.
std::vector<CommandUsage> allCommands()
{
    std::vector<CommandUsage> commands(std::begin(kCommands), std::end(kCommands));
    for (CommandUsage &command : commands) {
        if (const ToolDescriptor *tool = ToolCatalog::toolNamed(QLatin1String(command.name)))
            command.description = tool->command.summary;
        else if (qstrcmp(command.name, "servers") == 0)
            command.description = keptText(wrapped(QString::fromLatin1(kServersText).arg(ToolCatalog::toolNames())));
    }
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        const bool named = std::ranges::any_of(kCommands, [&](const CommandUsage &command) {
            return qstrcmp(command.name, tool.name) == 0;
        });
        if (!named)
            commands.push_back({tool.name, tool.command.summary});
    }
    std::erase_if(commands, [](const CommandUsage &command) { return !command.description; });   // a tool gone
    return commands;
}

const std::vector<CommandUsage> &commands()
{
    static const std::vector<CommandUsage> all = allCommands();
    return all;
}

// A tool's usage line as its row makes it: "ping HOST [--count N] ... [--save] [--json]".
QString toolSynopsis(const ToolDescriptor &tool)
{
    QStringList words{QLatin1String(tool.name), QLatin1String(tool.command.argument)};
    for (const ToolOptionField &field : tool.options) {
        QString usage = field.flag();
        if (field.kind == ToolOptionField::Choice)
            usage = QStringLiteral("--") + field.choices().join(QStringLiteral(" | --"));
        else if (field.kind != ToolOptionField::Flag)
            usage += u' ' + QLatin1String(field.valueName);
        words += u'[' + usage + u']';
    }
    words += {QStringLiteral("[--save]"), QStringLiteral("[--json]")};
    return words.join(u' ');
}

// The forms of every command in the order of commands(): those written out above, else
// the one a tool's row makes.
std::vector<CliForm> allForms()
{
    std::vector<CliForm> forms;
    for (const CommandUsage &command : commands()) {
        const size_t before = forms.size();
        std::ranges::copy_if(kForms, std::back_inserter(forms),
                             [&](const CliForm &form) { return qstrcmp(form.command, command.name) == 0; });
        const ToolDescriptor *tool = ToolCatalog::toolNamed(QLatin1String(command.name));
        if (forms.size() == before && tool)
            forms.push_back({tool->name, "", keptText(toolSynopsis(*tool)), {CliValue::Host}});
    }
    return forms;
}

const CommandUsage *find(const QString &name)
{
    for (const CommandUsage &usage : commands()) {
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

// The usage lines of one command, each after the prefix.
QString synopses(const QString &name, const QString &first, const QString &rest)
{
    QString out;
    for (const CliForm &form : CliUsage::forms()) {
        if (name == QLatin1String(form.command))
            out += (out.isEmpty() ? first : rest) + QLatin1String(form.synopsis) + u'\n';
    }
    return out;
}

// "--name VALUE" and what it means, once per option name of the command, then the
// options every command takes.
QString optionList(const QString &name)
{
    QString out;
    QStringList listed;
    const QByteArray own = name.toLatin1();
    for (const char *command : {own.constData(), ""}) {
        for (const CliOption &option : CliUsage::options()) {
            const QString optionName = QLatin1String(option.name);
            if (qstrcmp(option.command, command) != 0 || listed.contains(optionName))
                continue;
            listed += optionName;
            QString head = QStringLiteral("%1 %2").arg(optionName, QLatin1String(option.value)).trimmed();
            if (*option.actions)   // the forms taking it: "(add, edit)"
                head += QStringLiteral(" (%1)").arg(QString::fromLatin1(option.actions).trimmed().replace(QLatin1Char(' '), QLatin1String(", ")));
            out += prefixLines(option.meaning, QStringLiteral("  %1\n      ").arg(head), QStringLiteral("      "));
        }
    }
    return out;
}

} // namespace

QString CliUsage::command(const QString &name)
{
    return synopses(name, QStringLiteral("usage: ostrel-cli "), QStringLiteral("       ostrel-cli "));
}

QString CliUsage::help(const QString &name)
{
    const CommandUsage *usage = find(name);
    if (!usage)
        return {};
    return command(name) + u'\n' + prefixLines(usage->description, QString(), QString())
        + QStringLiteral("\noptions:\n") + optionList(name);
}

QString CliUsage::all()
{
    QString out = QStringLiteral("usage: ostrel-cli [--yes] COMMAND [ARGS]\n"
                                 "       ostrel-cli COMMAND --help\n"
                                 "       ostrel-cli --help | --version\n"
                                 "commands:\n");
    for (const CommandUsage &usage : commands()) {
        out += synopses(QLatin1String(usage.name), QStringLiteral("  "), QStringLiteral("  "));
        out += prefixLines(usage.description, QStringLiteral("      "), QStringLiteral("      "));
    }
    out += QStringLiteral("--yes answers yes where a command asks for confirmation.\n"
                          "--json prints JSON Lines in place of text (see docs/json.md).\n"
                          "`ostrel-cli COMMAND --help` tells each option, its default and bounds;\n"
                          "`man ostrel-cli` tells the exit statuses, files and environment.\n"
                          "Data lives in $OSTREL_HOME (default ~/.local/share/ostrel).\n");
    return out;
}

int CliUsage::badCall(const QString &name)
{
    std::fputs(qPrintable(command(name)), stderr);
    return 2;
}

std::span<const CliForm> CliUsage::forms()
{
    static const std::vector<CliForm> forms = allForms();
    return forms;
}

std::span<const CliOption> CliUsage::options()
{
    static const std::vector<CliOption> rows = allOptions();
    return rows;
}

bool CliUsage::takes(const CliOption &option, const QString &action)
{
    return !*option.actions || QString::fromLatin1(option.actions).split(u' ').contains(action);
}
