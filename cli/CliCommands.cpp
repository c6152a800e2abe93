#include "CliCommands.h"

#include "CliHistory.h"
#include "CliUsage.h"
#include "CliApp.h"
#include "CliTools.h"
#include "JsonRecords.h"
#include "TerminalText.h"
#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "core/CServerChange.h"
#include "platform/CKeyValueStore.h"
#include "platform/CUserDefaults.h"
#include "screens/CPickTaskTypeViewController.h"
#include "screens/CServerListViewController.h"
#include "screens/ToolCatalog.h"

#include <QCommandLineParser>
#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <cstdio>

namespace {

// Stored and synced texts may hold anything; the terminal gets them escaped, one line
// each.
void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(TerminalText::line(line)));
}

// A changed server list that could not be written: said, and the command fails.
int savedOrReported(bool saved)
{
    return CDataSyncWrapper::reportSave(saved) ? 0 : 1;
}

void warn(const QString &messageKey)
{
    CAlertViewManager::sharedInstance()->registration(CAlertView::withKeys(
        QStringLiteral("Alert_Title_Warning_Key"), messageKey, QStringLiteral("Alert_Button_Confirm_Key")));
}

QString toolTitle(int32_t taskType)
{
    const QString key = ToolCatalog::titleKey(taskType);
    return key.isEmpty() ? QString::number(taskType) : LocalizedStrings::text(key);
}

// Where a task goes in the history: newest first by date, then by ID; a task without a
// valid date goes last.
struct HistoryKey
{
    explicit HistoryKey(const CTaskItem &task)
        : when(task.pTaskDateTime.isValid() ? task.pTaskDateTime.toMSecsSinceEpoch()
                                            : std::numeric_limits<qint64>::min()),
          id(task.nTaskID)
    {
    }
    bool isBefore(const HistoryKey &other) const { return when != other.when ? when > other.when : id > other.id; }

    qint64 when;
    int64_t id;
};

// What the history listing shows of a task: only this much of each is kept until all
// are read and sorted.
struct HistoryEntry
{
    explicit HistoryEntry(const CTaskItem &task)
        : key(task), date(task.pTaskDateTime), type(task.nTaskType), host(task.strTaskURL),
          port(task.nTaskPortType != 0 ? task.strTaskPort : QString())
    {
    }

    HistoryKey key;
    QDateTime date;
    int32_t type;
    QString host;
    QString port;   // null when not shown
};

// The history listing, one line per task ("   ID  date  tool  host[  port P]", in
// columns), written to standard output in large pieces as it grows.
class HistoryLines
{
public:
    ~HistoryLines() { flush(); }

    void add(const HistoryEntry &task)
    {
        m_line.resize(0);
        char id[24];
        const auto end = std::to_chars(id, id + sizeof id, task.key.id).ptr;
        m_line.resize(std::max<qsizetype>(0, 5 - (end - id)), u' ');
        m_line += QLatin1StringView(id, end - id);
        m_line += u"  ";
        appendPadded(CustomDate::stringFromDate(task.date, CustomDate::kDisplayPattern), 22);
        m_line += u"  ";
        appendPadded(title(task.type), 14);
        m_line += u"  ";
        m_line += task.host;
        if (!task.port.isNull()) {
            m_line += u"  port ";
            m_line += task.port;
        }
        // The host and port are stored texts: they may need escaping.
        m_text += TerminalText::line(m_line);
        m_text += u'\n';
        if (m_text.size() >= kFlushSize)
            flush();
    }

private:
    static constexpr qsizetype kFlushSize = 32 * 1024;

    // The text, then blanks up to width characters.
    void appendPadded(const QString &text, qsizetype width)
    {
        m_line += text;
        if (text.size() < width)
            m_line.resize(m_line.size() + width - text.size(), u' ');
    }
    const QString &title(int32_t taskType)
    {
        auto found = m_titles.find(taskType);
        if (found == m_titles.end())
            found = m_titles.emplace(taskType, toolTitle(taskType)).first;
        return found->second;
    }
    void flush()
    {
        const QByteArray bytes = m_text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        m_text.resize(0);
    }

    QString m_line;
    QString m_text;
    std::map<int32_t, QString> m_titles;
};

// One line (or JSON object) per server, in the server list screen's order: by name, then
// its search.
int listServers(const QString &searchString, bool json)
{
    if (CDataSyncWrapper::isListUnreadable()) {
        JsonLines::printProblem(CDataSyncWrapper::unreadableListText());
        return 1;
    }
    for (const auto &server : CServerListViewController::sortedServers(CDataSyncWrapper::getAllServers(), searchString)) {
        if (json) {
            JsonLines::print(JsonRecords::server(*server));
            continue;
        }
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

void printSetting(const CSetting &setting)
{
    const QString key = QString::fromLatin1(setting.key);
    printLine(key + QStringLiteral(" = ") + CUserDefaults::settingValue(key));
}



// A server that is not found: the list file is to blame when it cannot be read.
QString noSuchServer(const QString &server)
{
    if (CDataSyncWrapper::isListUnreadable())
        return CDataSyncWrapper::unreadableListText();
    return QStringLiteral("no saved server \"%1\"").arg(server);
}

// The options that describe a server, as add and edit take them.
struct ServerOptions
{
    QCommandLineOption host{QStringLiteral("host"), QString(), QStringLiteral("host")};
    QCommandLineOption port{QStringLiteral("port"), QString(), QStringLiteral("ports")};
    QCommandLineOption name{QStringLiteral("name"), QString(), QStringLiteral("name")};
    QCommandLineOption whois{QStringLiteral("whois"), QString(), QStringLiteral("server")};
};

// "servers ACTION ARGUMENT [OPTIONS]" with args after the action; false on a malformed call.
bool parseServerCall(QCommandLineParser &parser, const QStringList &args, const QList<QCommandLineOption> &options)
{
    parser.addOptions(options);
    return parser.parse(QStringList{QStringLiteral("servers")} + args) && parser.positionalArguments().size() == 1;
}

// The values of add and edit, checked before any file is touched; a failure is warned
// about with the alert's text.
bool acceptsChange(const CServerChange &change)
{
    QString warningKey;
    if (change.invalidField(&warningKey) == CServerChange::Field::None)
        return true;
    warn(warningKey);
    return false;
}

// Adds a server, replacing one of the same host.
int addServer(const QStringList &args)
{
    const ServerOptions options;
    QCommandLineParser parser;
    if (!parseServerCall(parser, args, {options.port, options.name, options.whois}))
        return CliUsage::badCall(QStringLiteral("servers"));
    CServerChange change;
    change.host = parser.positionalArguments().constFirst();
    change.ports = parser.value(options.port);
    change.whois = parser.value(options.whois);
    if (parser.isSet(options.name))
        change.name = parser.value(options.name);
    if (!acceptsChange(change))
        return 2;
    CliApp::launch();
    QString problem;
    return savedOrReported(CDataSyncWrapper::changeServers([&](ServerMap &all) {
        all.remove(change.host->trimmed());
        return change.applyTo(all, std::make_shared<CServerItem>(), &problem);
    }));
}

// The server a command names, by its host or else by its name as `servers list` shows
// them; null with the problem said when there is none or the name is not unique.
std::shared_ptr<CServerItem> selectServer(const ServerMap &all, const QString &hostOrName, QString *problem)
{
    if (all.contains(hostOrName))
        return all.value(hostOrName);
    std::shared_ptr<CServerItem> named;
    for (const auto &server : all) {
        if (server->strServerName != hostOrName)
            continue;
        if (named) {
            *problem = QStringLiteral("more than one saved server is named \"%1\"; give its host").arg(hostOrName);
            return nullptr;
        }
        named = server;
    }
    if (!named)
        *problem = noSuchServer(hostOrName);
    return named;
}

// Changes the options given of one saved server, found and changed under the list's
// lock, by the rules of the edit panel.
int editServer(const QStringList &args)
{
    const ServerOptions options;
    QCommandLineParser parser;
    if (!parseServerCall(parser, args, {options.host, options.port, options.name, options.whois})
        || parser.optionNames().isEmpty())
        return CliUsage::badCall(QStringLiteral("servers"));
    CServerChange change;
    const auto given = [&](const QCommandLineOption &option) {
        return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
    };
    change.host = given(options.host);
    change.ports = given(options.port);
    change.name = given(options.name);
    change.whois = given(options.whois);
    if (!acceptsChange(change))
        return 2;
    CliApp::launch();
    QString problem;
    const bool saved = CDataSyncWrapper::changeServers([&](ServerMap &all) {
        const std::shared_ptr<CServerItem> server = selectServer(all, parser.positionalArguments().constFirst(), &problem);
        return server && change.applyTo(all, server, &problem);
    });
    if (!problem.isEmpty()) {
        JsonLines::printProblem(problem);
        return 1;
    }
    return savedOrReported(saved);
}

// "servers list [--search TEXT] [--json]"
int listServersCall(const QStringList &args)
{
    const QCommandLineOption search(QStringLiteral("search"), QString(), QStringLiteral("text"));
    const QCommandLineOption json(QStringLiteral("json"));
    QCommandLineParser parser;
    parser.addOptions({search, json});
    if (!parser.parse(QStringList{QStringLiteral("servers")} + args) || !parser.positionalArguments().isEmpty())
        return CliUsage::badCall(QStringLiteral("servers"));
    CliApp::launch();
    return listServers(parser.value(search), parser.isSet(json));
}

// "servers run SERVER TOOL": the task the tool picker prepares for that tool, run as the
// picker opens it.
int runOnServer(const QStringList &args)
{
    if (args.size() != 2)
        return CliUsage::badCall(QStringLiteral("servers"));
    const ToolDescriptor *tool = ToolCatalog::toolNamed(args.at(1));
    if (!tool) {
        JsonLines::printProblem(QStringLiteral("unknown tool \"%1\" (one of %2)").arg(args.at(1), ToolCatalog::toolNames()));
        return 2;
    }
    CliApp::launch();
    QString problem;
    std::shared_ptr<CServerItem> server = selectServer(CDataSyncWrapper::getAllServers(), args.at(0), &problem);
    if (!server) {
        JsonLines::printProblem(problem);
        return 1;
    }
    CPickTaskTypeViewController picker;
    picker.setServerItem(server);
    picker.setViewType(1);
    const std::shared_ptr<CTaskItem> task = picker.prepareTask(CPickTaskTypeViewController::rowOfTaskType(tool->taskType));
    if (!task) {
        CAlertViewManager::sharedInstance()->reportFailedSave(CDatabaseWrapper::databasePath());
        return 1;
    }
    return CliTools::runTask(task);
}

} // namespace

int CliCommands::settings(const QStringList &args)
{
    if (args.size() > 2)
        return CliUsage::badCall(QStringLiteral("settings"));
    if (args.isEmpty()) {
        for (const CSetting &setting : CUserDefaults::settings())
            printSetting(setting);
        return 0;
    }
    const QString key = args.constFirst();
    const CSetting *setting = CUserDefaults::setting(key);
    if (!setting) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(TerminalText::line(LocalizedStrings::format(QStringLiteral("Settings_Unknown_Key"), key))));
        return 2;
    }
    if (args.size() == 2) {
        const QString problem = CUserDefaults::changeSetting(key, args.constLast());
        if (!problem.isEmpty()) {
            CAlertViewManager::sharedInstance()->reportProblem(problem);
            return 1;
        }
    }
    printSetting(*setting);
    return 0;
}

namespace {

// Every stored task made into an entry, newest first (the later stored first among those
// of one date); false, with the problem said, when the history cannot be read. The keys
// are unique: no two entries are equal, so a plain sort gives the one order, and rows
// that come in that order already are only checked. A deque grows without moving what it
// holds: thousands of entries are written to memory once.
template <typename Entry>
bool readHistory(std::deque<Entry> &entries, const std::function<Entry(const CTaskItem &)> &entryOf,
                 CDatabaseWrapper::TaskFields fields)
{
    if (!CDatabaseWrapper::visitTaskItems([&](const CTaskItem &task) { entries.push_back(entryOf(task)); },
                                          fields)) {
        CliHistory::reportUnreadable();
        return false;
    }
    const auto before = [](const Entry &a, const Entry &b) { return a.key.isBefore(b.key); };
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::sort(entries.begin(), entries.end(), before);
    return true;
}

// The history as JSON Lines, one task a line: only each task's line is kept until all
// are read and sorted.
int printHistoryJson()
{
    struct Line
    {
        HistoryKey key;
        QByteArray text;
    };
    std::deque<Line> newestFirst;
    if (!readHistory<Line>(
            newestFirst,
            [](const CTaskItem &task) { return Line{HistoryKey(task), JsonRecords::task(task).text() + '\n'}; },
            CDatabaseWrapper::TaskFields::All))
        return 1;
    FILE *out = JsonLines::output();
    for (const Line &line : newestFirst)
        std::fwrite(line.text.constData(), 1, size_t(line.text.size()), out);
    std::fflush(out);
    return 0;
}

// The history as the listing's lines.
int printHistoryLines()
{
    std::deque<HistoryEntry> newestFirst;
    if (!readHistory<HistoryEntry>(newestFirst, [](const CTaskItem &task) { return HistoryEntry(task); },
                                   CDatabaseWrapper::TaskFields::Listing))
        return 1;
    HistoryLines lines;
    for (const HistoryEntry &task : newestFirst)
        lines.add(task);
    return 0;
}

} // namespace

int CliCommands::history(const QStringList &args)
{
    const bool json = args == QStringList{QStringLiteral("--json")};
    if (!args.isEmpty() && !json)
        return CliHistory::run(args);
    CliApp::launch();
    int status = 0;
    CustomDate::withZoneFixed([&] { status = json ? printHistoryJson() : printHistoryLines(); });
    return status;
}

int CliCommands::servers(const QStringList &args)
{
    const QString action = args.value(0);
    if (action == u"list")
        return listServersCall(args.mid(1));
    if (action == u"add")
        return addServer(args.mid(1));
    if (action == u"edit")
        return editServer(args.mid(1));
    if (action == u"run")
        return runOnServer(args.mid(1));

    if (action == u"remove" && args.size() > 1) {
        CliApp::launch();
        std::vector<std::shared_ptr<CServerItem>> removals;
        const ServerMap all = CDataSyncWrapper::getAllServers();
        int status = 0;
        for (const QString &host : args.mid(1)) {
            if (!all.contains(host)) {
                JsonLines::printProblem(noSuchServer(host));
                status = 1;
                continue;
            }
            removals.push_back(all.value(host));
        }
        if (!removals.empty() && savedOrReported(CDataSyncWrapper::removeServers(removals)) != 0)
            return 1;
        return status;
    }

    return CliUsage::badCall(QStringLiteral("servers"));
}
