// `ostrel-cli history show|rerun|remove` on a history stored by this process: bad IDs
// change nothing, show changes nothing, remove asks first, rerun appends to the task's
// own log.
#include "Common/AppPaths.h"
#include "core/CDatabaseWrapper.h"
#include "support/CliProcess.h"
#include "support/StoredLog.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>

namespace {

class HistoryCliTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(CDatabaseWrapper::initAppVersion());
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

} // namespace
