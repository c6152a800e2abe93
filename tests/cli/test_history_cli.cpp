// `ostrel-cli history show|rerun|remove` on a history stored by this process or by real
// runs: bad IDs change nothing, show changes nothing, remove asks first and never loses a
// listed task's log, rerun appends to the task's own log for every tool, a history that
// cannot be opened says so.
#include "Common/AppPaths.h"
#include "Common/LocalizedStrings.h"
#include "core/CDatabaseWrapper.h"
#include "support/CliProcess.h"
#include "support/HttpFixture.h"
#include "support/IcmpAccess.h"
#include "support/LocalNames.h"
#include "support/StoredLog.h"
#include "support/TempHome.h"
#include "support/WhoisServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>

namespace {

class HistoryCliTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        makeHistory();
    }
    // The history as the command line makes it: with the command line's own version and
    // build number, so that its later runs find nothing to bring up to date.
    static void makeHistory()
    {
        ASSERT_EQ(runCli({"history"}).status, 0);
    }
    std::shared_ptr<CTaskItem> store(const QString &host, int32_t type, const QString &port, const QByteArray &log)
    {
        auto task = std::make_shared<CTaskItem>();
        task->strTaskURL = host;
        task->strTaskPort = port;
        task->nTaskType = type;
        task->pTaskDateTime = QDateTime::currentDateTime();
        if (!log.isEmpty())
            task->makeLogFileName();
        EXPECT_TRUE(CDatabaseWrapper::insertTaskItem(*task));
        if (!log.isEmpty())
            task->writeLogFile(log);
        return task;
    }
    static QStringList storedIDs()
    {
        QStringList ids;
        for (const auto &task : CDatabaseWrapper::taskItemList().value_or(TaskList{}))
            ids << QString::number(task->nTaskID);
        ids.sort();
        return ids;
    }
    static QString id(const std::shared_ptr<CTaskItem> &task) { return QString::number(task->nTaskID); }
    // The one stored task, as a run left it.
    static std::shared_ptr<CTaskItem> onlyTask()
    {
        const TaskList tasks = CDatabaseWrapper::taskItemList().value_or(TaskList{});
        EXPECT_EQ(tasks.size(), 1u);
        return tasks.empty() ? nullptr : tasks.front();
    }
    // A log as the task wrote it: after the header every log starts with.
    static QByteArray logText(const QByteArray &text) { return CTaskItem::logHeaderText() + text; }
};

TEST_F(HistoryCliTest, BadCallsAndIDsChangeNothing)
{
    const auto a = store("a.test", TaskTypePing, "0", "log of a\n");
    const auto b = store("b.test", TaskTypePing, "0", "log of b\n");
    const QStringList before = storedIDs();
    const struct
    {
        QStringList args;
        const char *error;
    } cases[] = {
        {{"show"}, "usage: ostrel-cli history"},
        {{"show", id(a), id(b)}, "usage: ostrel-cli history"},
        {{"remove"}, "usage: ostrel-cli history"},
        {{"forget", id(a)}, "usage: ostrel-cli history"},
        {{"show", "abc"}, "\"abc\" is not a task ID"},
        {{"show", "0"}, "\"0\" is not a task ID"},
        {{"rerun", "-3"}, "\"-3\" is not a task ID"},
        {{"show", "999"}, "no task with ID 999"},
        // Every ID is checked before any task goes.
        {{"remove", id(a), "x", "--yes"}, "\"x\" is not a task ID"},
        {{"remove", id(a), id(b), "999", "--yes"}, "no task with ID 999"},
    };
    for (const auto &c : cases) {
        const CliResult result = runCli(QStringList{"history"} + c.args);
        EXPECT_EQ(result.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.error))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    EXPECT_EQ(storedIDs(), before);
    EXPECT_EQ(readFile(storedLogPath(*a)), logText("log of a\n"));
    EXPECT_EQ(readFile(storedLogPath(*b)), logText("log of b\n"));
}

// The listing and its JSON put the newest date first and, among tasks of one date, the
// later stored first, whatever order the rows were stored in: a rerun gives an old task
// the newest date.
TEST_F(HistoryCliTest, ListingIsNewestFirstWhateverTheStoredOrder)
{
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    const struct
    {
        const char *host;
        qint64 minutes;   // after start
    } stored[] = {{"rerun.test", 120}, {"old.test", 0}, {"twin.test", 120}, {"middle.test", 60}};
    QStringList ids;
    for (const auto &each : stored) {
        const auto task = store(each.host, TaskTypePing, "0", {});
        task->pTaskDateTime = start.addSecs(each.minutes * 60);
        ASSERT_TRUE(CDatabaseWrapper::updateTaskItem(*task));
        ids << id(task);
    }
    const QStringList newestFirst{ids[2], ids[0], ids[3], ids[1]};

    const CliResult listing = runCli({"history"});
    ASSERT_EQ(listing.status, 0) << listing.err.toStdString();
    QStringList listed;
    for (const QString &line : listing.out.split(u'\n', Qt::SkipEmptyParts))
        listed << line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    EXPECT_EQ(listed, newestFirst) << listing.out.toStdString();

    const CliResult json = runCli({"history", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    QStringList jsonIDs;
    for (const QString &line : json.out.split(u'\n', Qt::SkipEmptyParts))
        jsonIDs << QString::number(QJsonDocument::fromJson(line.toUtf8()).object().value("id").toInteger());
    EXPECT_EQ(jsonIDs, newestFirst) << json.out.toStdString();
}

TEST_F(HistoryCliTest, ShowPrintsTheLogAndChangesNothing)
{
    const auto logged = store("logged.test", TaskTypePing, "0", "PING logged.test\nline \x1b[31m\n");
    const auto bare = store("bare.test", TaskTypePing, "0", {});
    const QByteArray database = readFile(CDatabaseWrapper::databasePath());

    const CliResult shown = runCli({"history", "show", id(logged)});
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out, QString::fromUtf8(logText("PING logged.test\nline \\e[31m\n")));

    const CliResult none = runCli({"history", "show", id(bare)});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("has no log")) << none.err.toStdString();
    EXPECT_FALSE(QDir(AppPaths::documentsFolder() + "/.log/" + bare->strTaskUUID).exists());
    EXPECT_EQ(readFile(CDatabaseWrapper::databasePath()), database);
}

TEST_F(HistoryCliTest, RemoveAsksAndThenTakesTheTasksWithTheirLogs)
{
    const auto kept = store("kept.test", TaskTypePing, "0", "kept\n");
    const auto gone1 = store("gone1.test", TaskTypeDNSLookup, "0", "gone\n");
    const auto gone2 = store("gone2.test", TaskTypeWhois, "0", {});

    // Standard input is not a terminal: without --yes nothing goes.
    const CliResult refused = runCli({"history", "remove", id(gone1), id(gone2)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("nothing removed")) << refused.err.toStdString();
    EXPECT_EQ(storedIDs().size(), 3);

    const CliResult removed = runCli({"history", "remove", id(gone1), id(gone2), id(gone1), "--yes"});
    EXPECT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_EQ(removed.out, QStringLiteral("removed task %1\nremoved task %2\n").arg(id(gone1), id(gone2)));
    EXPECT_EQ(storedIDs(), QStringList({id(kept)}));
    EXPECT_FALSE(QFileInfo::exists(AppPaths::documentsFolder() + "/.log/" + gone1->strTaskUUID));
    EXPECT_EQ(readFile(storedLogPath(*kept)), logText("kept\n"));
}

TEST_F(HistoryCliTest, RerunRunsTheTaskAgainOnItsOwnRecordAndLog)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString port = QString::number(listener.serverPort());
    const auto scan = store("127.0.0.1", TaskTypePortScan, port, "the first scan\n");

    const CliResult rerun = runCli({"history", "rerun", id(scan)});
    EXPECT_EQ(rerun.status, 0) << rerun.err.toStdString();
    EXPECT_TRUE(rerun.out.contains(port)) << rerun.out.toStdString();
    EXPECT_EQ(storedIDs(), QStringList({id(scan)}));
    const QByteArray log = readFile(storedLogPath(*scan));
    EXPECT_TRUE(log.startsWith(logText("the first scan\n"))) << log.toStdString();
    EXPECT_GT(log.size(), logText("the first scan\n").size());
}

// A real run of each tool makes a task; the history runs it again on its own row and log,
// with the exit status of the tool's command, and the row is idle after each run.
TEST_F(HistoryCliTest, RerunRunsTasksOfRealRunsOfEveryTool)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString port = QString::number(listener.serverPort());
    HttpFixture web;
    ASSERT_TRUE(web.listening());
    // A whois server of its own on port 43 of a loopback address, as the default server.
    const QString whoisAddress = QStringLiteral("127.43.%1.%2")
                                     .arg(QRandomGenerator::global()->bounded(1, 255))
                                     .arg(QRandomGenerator::global()->bounded(1, 255));
    WhoisServer whois(whoisAddress, "Domain Name: EXAMPLE.TEST\n");
    ASSERT_TRUE(whois.listening());
    ASSERT_EQ(runCli({"settings", "whois/default_server", whoisAddress}).status, 0);
    const QByteArray checked = LocalizedStrings::text("ServerMonitor_Received_Okay_Key").toUtf8();

    const struct
    {
        QStringList args;
        int status;
        QByteArray interruptAt;   // for the runs that go on until Ctrl-C
    } cases[] = {
        {{"ping", "127.0.0.1", "--count", "1"}, 0, "icmp_seq="},
        {{"traceroute", "127.0.0.1"}, 0, {}},
        {{"dns", kUnresolvable}, 1, {}},
        {{"whois", "example.test"}, 0, {}},
        {{"portscan", "127.0.0.1", port}, 0, {}},
        {{"monitor", web.hostText()}, 0, checked},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        if (c.args.front() == "ping" && !canOpenIcmpSocket(AF_INET))
            continue;
        QDir(AppPaths::documentsFolder()).removeRecursively();
        makeHistory();
        CliOptions options;
        options.interruptAt = c.interruptAt;
        const CliResult first = runCli(c.args, c.args.front() == "monitor" ? options : CliOptions{});
        EXPECT_EQ(first.status, c.status) << first.err.toStdString();
        const auto task = onlyTask();
        ASSERT_TRUE(task);
        EXPECT_EQ(task->nTaskStatus, TaskStatusIdle);
        const QByteArray log = readFile(storedLogPath(*task));

        // A ping from the history runs until Ctrl-C.
        const CliResult again = runCli({"history", "rerun", id(task)}, options);
        EXPECT_EQ(again.status, c.status) << again.err.toStdString();
        EXPECT_FALSE(again.out.isEmpty());
        const auto rerun = onlyTask();
        ASSERT_TRUE(rerun);
        EXPECT_EQ(rerun->nTaskID, task->nTaskID);
        EXPECT_EQ(rerun->nTaskStatus, TaskStatusIdle);
        const QByteArray grown = readFile(storedLogPath(*rerun));
        EXPECT_TRUE(grown.startsWith(log)) << grown.toStdString();
        EXPECT_GT(grown.size(), log.size());
    }
}

// A run killed in the middle leaves its row at running; the history still runs it again.
TEST_F(HistoryCliTest, RerunRunsATaskLeftRunningByAKilledRun)
{
    HttpFixture web;
    ASSERT_TRUE(web.listening());
    QProcess killed;
    killed.start(QStringLiteral(OSTREL_CLI), {"monitor", web.hostText()});
    const QByteArray checked = LocalizedStrings::text("ServerMonitor_Received_Okay_Key").toUtf8();
    QByteArray out;
    while (!out.contains(checked) && killed.waitForReadyRead(30000))
        out += killed.readAllStandardOutput();
    ASSERT_TRUE(out.contains(checked));
    killed.kill();
    killed.waitForFinished();
    const auto task = onlyTask();
    ASSERT_TRUE(task);
    ASSERT_EQ(task->nTaskStatus, TaskStatusRunning);

    CliOptions options;
    options.interruptAt = checked;
    const CliResult again = runCli({"history", "rerun", id(task)}, options);
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(checked)) << again.out.toStdString();
    EXPECT_EQ(onlyTask()->nTaskStatus, TaskStatusIdle);
}

// Removal deletes the rows first: when they cannot be deleted (another connection holds
// the write lock past the wait, or ostrel.db is read-only) the tasks stay with their logs.
TEST_F(HistoryCliTest, RemovalThatCannotChangeTheHistoryKeepsTheLogs)
{
    const auto task = store("kept.test", TaskTypePing, "0", "kept\n");
    const auto expectKept = [&](const CliResult &result) {
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains("the task history cannot be changed")) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains("removed")) << result.out.toStdString();
        EXPECT_EQ(storedIDs(), QStringList({id(task)}));
        EXPECT_EQ(readFile(storedLogPath(*task)), logText("kept\n"));
    };
    {
        SQLite::Database writer(CDatabaseWrapper::databasePath().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Transaction hold(writer, SQLite::TransactionBehavior::IMMEDIATE);
        expectKept(runCli({"history", "remove", id(task), "--yes"}));
    }
    // As root the file mode does not bind: the command runs as nobody, in a home it may
    // read and write but for ostrel.db.
    ASSERT_EQ(::chmod(qPrintable(home()), 0777), 0);
    for (QDirIterator each(home(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         each.hasNext();) {
        const QString path = each.next();
        ASSERT_EQ(::chmod(qPrintable(path), each.fileInfo().isDir() ? 0777 : 0666), 0);
    }
    ASSERT_EQ(::chmod(qPrintable(CDatabaseWrapper::databasePath()), 0444), 0);
    CliOptions asNobody;
    asNobody.unprivileged = true;
    expectKept(runCli({"history", "remove", id(task), "--yes"}, asNobody));
}

// A history that cannot be opened is said to be so (exit 1), not taken for a bad ID.
TEST_F(HistoryCliTest, HistoryThatCannotBeOpenedIsSaid)
{
    const auto task = store("a.test", TaskTypePing, "0", "log of a\n");
    ASSERT_TRUE(QFile::remove(CDatabaseWrapper::databasePath()));
    ASSERT_TRUE(QDir().mkpath(CDatabaseWrapper::databasePath()));   // a folder in its place
    for (const char *action : {"show", "rerun", "remove"}) {
        SCOPED_TRACE(action);
        const CliResult result = runCli({"history", action, id(task), "--yes"});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains("the task history cannot be opened")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    EXPECT_EQ(readFile(storedLogPath(*task)), logText("log of a\n"));
}

} // namespace
