#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"
#include "Common/TextCoding.h"
#include "core/CDatabaseWrapper.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class StoreTest : public TempHomeTest
{
protected:
    static int count(const char *sql)
    {
        SQLite::Database db(CDatabaseWrapper::databasePath().toStdString());
        return db.execAndGet(sql).getInt();
    }
    static std::string b64(const char *text)
    {
        return TextCoding::encodeBase64(QString::fromUtf8(text)).toStdString();
    }
};

} // namespace

TEST_F(StoreTest, FreshInstallSecondLaunchAndNewBuild)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1.0.0", "7"));
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                    "('version_tab','task_tab')"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM version_tab WHERE last_version='1.0.0' AND last_build='7'"), 1);

    ASSERT_TRUE(CDatabaseWrapper::insertTaskItemWithURL("example.org", "", TaskTypePing, 0, {}));
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1.0.0", "7"));
    EXPECT_EQ(count("SELECT count(*) FROM version_tab"), 1);

    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1.0.0", "8"));
    EXPECT_EQ(count("SELECT count(*) FROM version_tab"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM task_tab"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name='server_tab'"), 0);
}

TEST_F(StoreTest, OldDatabaseIsImportedOnceAndRemoved)
{
    {
        SQLite::Database old(CDatabaseWrapper::oldDatabasePath().toStdString(),
                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec("CREATE TABLE server_tab (server_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                 "server_port TEXT, server_url TEXT, server_name TEXT, server_param1 TEXT, server_param2 TEXT)");
        old.exec("CREATE TABLE task_tab (task_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, task_url "
                 "TEXT NOT NULL, task_port TEXT, task_type TEXT, task_status TEXT, task_datatime TEXT, "
                 "task_param2 TEXT, task_param3 TEXT)");
        for (const char *host : {"a.example", "b.example"}) {
            SQLite::Statement insert(old, "INSERT INTO server_tab (server_url, server_port) VALUES (?, ?)");
            insert.bind(1, b64(host));
            insert.bind(2, b64("22-80"));
            insert.exec();
        }
        for (int i = 0; i < 3; ++i) {
            SQLite::Statement insert(old, "INSERT INTO task_tab (task_id, task_url, task_port, task_type, "
                                          "task_status, task_datatime, task_param2, task_param3) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, 100 + i);
            insert.bind(2, b64(("10.0.0." + std::to_string(i)).c_str()));
            insert.bind(3, b64("0"));
            insert.bind(4, i + 1);
            insert.bind(5, 0);
            insert.bind(6, b64("2020-01-02 03:04:05 UTC"));
            insert.bind(7, b64("Ping_Log_old.txt"));
            insert.bind(8, b64("00000000-0000-0000-0000-000000000000"));
            insert.exec();
        }
    }

    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("2.0", "1"));
    EXPECT_FALSE(QFile::exists(CDatabaseWrapper::oldDatabasePath()));
    EXPECT_EQ(count("SELECT count(*) FROM version_tab"), 1);
    // Each server row holds its host and port text in Base64, and NULL where it has none.
    {
        SQLite::Database db(CDatabaseWrapper::databasePath().toStdString());
        SQLite::Statement servers(db, "SELECT server_url, server_port, server_name IS NULL, "
                                      "server_param1 IS NULL, server_param2 IS NULL FROM server_tab "
                                      "ORDER BY server_id");
        QStringList rows;
        while (servers.executeStep()) {
            rows << QStringLiteral("%1 %2 %3%4%5")
                        .arg(TextCoding::decodeBase64(QString::fromStdString(servers.getColumn(0).getString())),
                             TextCoding::decodeBase64(QString::fromStdString(servers.getColumn(1).getString())))
                        .arg(servers.getColumn(2).getInt())
                        .arg(servers.getColumn(3).getInt())
                        .arg(servers.getColumn(4).getInt());
        }
        EXPECT_EQ(rows, QStringList({"a.example 22-80 111", "b.example 22-80 111"}));
    }

    const auto tasks = CDatabaseWrapper::taskItemList();
    ASSERT_TRUE(tasks);
    ASSERT_EQ(tasks->size(), 3u);
    QSet<QString> uuids;
    for (size_t i = 0; i < 3; ++i) {
        const CTaskItem &task = *(*tasks)[i];
        EXPECT_LT(task.nTaskID, 100);   // new row ids
        EXPECT_EQ(task.strTaskURL, QStringLiteral("10.0.0.%1").arg(i));
        EXPECT_EQ(task.nTaskType, int(i) + 1);
        EXPECT_EQ(task.pTaskDateTime.toSecsSinceEpoch(), 1577934245);
        EXPECT_TRUE(task.strLogFileName.isEmpty());
        EXPECT_TRUE(CTaskItem::isUuidText(task.strTaskUUID));
        EXPECT_NE(task.strTaskUUID, "00000000-0000-0000-0000-000000000000");
        uuids.insert(task.strTaskUUID);
    }
    EXPECT_EQ(uuids.size(), 3);

    // A later launch of the same build imports nothing again.
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("2.0", "1"));
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 3u);
}

TEST_F(StoreTest, UnreadableOldDatabaseIsKeptForTheNextLaunch)
{
    {
        QFile old(CDatabaseWrapper::oldDatabasePath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("2.0", "1"));
    EXPECT_TRUE(QFile::exists(CDatabaseWrapper::oldDatabasePath()));
    EXPECT_EQ(count("SELECT count(*) FROM version_tab"), 0);
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 0u);
}

TEST_F(StoreTest, TaskRoundTripWithEncodedColumns)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    const QDateTime when = QDateTime::currentDateTime();
    auto stored = CDatabaseWrapper::insertTaskItemWithURL("10.0.0.1", "0", TaskTypePing,
                                                          TaskStatusRunning, when);
    ASSERT_TRUE(stored);
    EXPECT_GT(stored->nTaskID, 0);

    const auto tasks = CDatabaseWrapper::taskItemList();
    ASSERT_TRUE(tasks && tasks->size() == 1);
    const CTaskItem &read = *tasks->front();
    EXPECT_EQ(read.nTaskID, stored->nTaskID);
    EXPECT_EQ(read.strTaskURL, "10.0.0.1");
    EXPECT_EQ(read.itemTitle, "10.0.0.1");
    EXPECT_EQ(read.strTaskPort, "0");
    EXPECT_EQ(read.nTaskPortType, 0);
    EXPECT_EQ(read.nTaskType, TaskTypePing);
    EXPECT_EQ(read.nTaskStatus, TaskStatusRunning);
    EXPECT_EQ(read.pTaskDateTime.toSecsSinceEpoch(), when.toSecsSinceEpoch());
    EXPECT_EQ(read.strTaskUUID, stored->strTaskUUID);

    {
        // Texts are Base64 in the file; the empty log name is NULL.
        SQLite::Database db(CDatabaseWrapper::databasePath().toStdString());
        SQLite::Statement raw(db, "SELECT task_url, task_param2, task_type FROM task_tab");
        ASSERT_TRUE(raw.executeStep());
        EXPECT_EQ(raw.getColumn(0).getString(), "MTAuMC4wLjE=");
        EXPECT_TRUE(raw.getColumn(1).isNull());
        EXPECT_EQ(raw.getColumn(2).getString(), "1");
    }

    // A full update keeps every field, hostile text included (bound, never pasted).
    CTaskItem updated = read;
    updated.updateTaskURL("x'); DROP TABLE task_tab; --");
    updated.smResponseStr = "expected";
    updated.smCheckInterval = 60;
    updated.nTaskStatus = TaskStatusIdle;
    ASSERT_TRUE(CDatabaseWrapper::updateTaskItem(updated));
    const auto again = CDatabaseWrapper::taskItemList();
    ASSERT_TRUE(again && again->size() == 1);
    EXPECT_EQ(again->front()->strTaskURL, "x'); DROP TABLE task_tab; --");
    EXPECT_EQ(again->front()->smResponseStr, "expected");
    EXPECT_EQ(again->front()->smCheckInterval, 60u);
    EXPECT_EQ(again->front()->nTaskStatus, TaskStatusIdle);
}

TEST_F(StoreTest, EmptyHostIsNotStoredAndRemovalNeedsAPositiveID)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    EXPECT_FALSE(CDatabaseWrapper::insertTaskItemWithURL("", "", TaskTypePing, 3, {}));
    CTaskItem empty;
    EXPECT_FALSE(CDatabaseWrapper::insertTaskItem(empty));  // a failed insert is reported
    EXPECT_EQ(empty.nTaskID, 0);

    auto task = CDatabaseWrapper::insertTaskItemWithURL("h", "", TaskTypePing, 0, {});
    ASSERT_TRUE(task);
    EXPECT_FALSE(CDatabaseWrapper::removeTaskItemWithID(0));
    EXPECT_FALSE(CDatabaseWrapper::removeTaskItemWithID(-5));
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 1u);
    EXPECT_TRUE(CDatabaseWrapper::removeTaskItemWithID(task->nTaskID));
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 0u);
}

TEST_F(StoreTest, UnopenableFileFailsQuietly)
{
    // A folder where the database file should be: SQLite cannot open it.
    ASSERT_TRUE(QDir().mkpath(CDatabaseWrapper::databasePath()));
    EXPECT_FALSE(CDatabaseWrapper::initAppVersion("1", "1"));
    EXPECT_FALSE(CDatabaseWrapper::taskItemList());
    EXPECT_FALSE(CDatabaseWrapper::insertTaskItemWithURL("h", "", 1, 0, {}));
    CTaskItem task;
    task.updateTaskURL("h");
    EXPECT_FALSE(CDatabaseWrapper::updateTaskItem(task));
}

// Commits stay in the write-ahead log when a connection closes: a writer killed right
// after storing has lost nothing, and the log is copied into the file before it grows
// past its limit.
TEST_F(StoreTest, StoredTasksOutliveTheWriterAndTheLogStaysShort)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    const pid_t writer = ::fork();
    if (writer == 0) {
        const bool stored = CDatabaseWrapper::insertTaskItemWithURL("kept.example", "", TaskTypePing, 0, {}) != nullptr;
        ::kill(::getpid(), SIGKILL);   // no exit handlers run, nothing more is written
        ::_exit(stored ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::optional<TaskList> tasks = CDatabaseWrapper::taskItemList();
    ASSERT_TRUE(tasks);
    ASSERT_EQ(tasks->size(), 1u);
    EXPECT_EQ(tasks->front()->strTaskURL, "kept.example");

    // Each task writes two pages to the log; 150 of them would make 300.
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(CDatabaseWrapper::insertTaskItemWithURL(QStringLiteral("h%1").arg(i), "", TaskTypePing, 0, {}));
    const qint64 pageInLog = 4096 + 24;
    EXPECT_LE(QFileInfo(CDatabaseWrapper::databasePath() + "-wal").size(), 32 + 101 * pageInLog);
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 151u);
}

TEST(TaskItem, PortKinds)
{
    struct Case
    {
        QString text;
        int kind;
        uint32_t port, min, max;
    };
    const Case cases[] = {
        {QString(), 0, 0, 0, 0},
        {QStringLiteral(""), 1, 0, 0, 0},
        {QStringLiteral("0"), 0, 0, 0, 0},
        {QStringLiteral("80"), 1, 80, 0, 0},
        {QStringLiteral("20-25"), 2, 0, 20, 25},
        {QStringLiteral("-25"), 2, 0, 0, 25},
        {QStringLiteral("443abc"), 1, 443, 0, 0},
        {QStringLiteral("99999999999"), 1, 4294967295u, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CTaskItem task;
        task.strTaskPort = c.text;
        task.checkTaskPortType();
        EXPECT_EQ(task.nTaskPortType, c.kind);
        EXPECT_EQ(task.taskPort(), c.port);
        EXPECT_EQ(task.minTaskPort(), c.min);
        EXPECT_EQ(task.maxTaskPort(), c.max);

        CServerItem server;
        server.strServerPort = c.text;
        server.checkServerPortType();
        EXPECT_EQ(server.nServerPortType, c.kind);
        EXPECT_EQ(server.serverPort(), c.port);
    }
    CTaskItem task;
    task.rangeTaskFromPort(20, 25);
    EXPECT_EQ(task.strTaskPort, "20-25");
    EXPECT_EQ(task.nTaskPortType, 2);
    task.singleTaskPort(8080);
    EXPECT_EQ(task.strTaskPort, "8080");
}

// The number a task's row stores and the name its log starts with are kept on disk:
// each kind has its own for good, and a number no kind has names no row.
TEST(TaskItem, KindsKeepTheirStoredNumbersAndLogNames)
{
    const struct
    {
        int32_t type;
        int32_t stored;
        const char *logName;
        bool hasRow;
    } kinds[] = {{TaskTypeLanScan, 0, "LanScan", false}, {TaskTypePing, 1, "Ping", true},
                 {TaskTypeTraceRoute, 2, "TraceRoute", true}, {TaskTypeDNSLookup, 3, "DNSLookup", true},
                 {TaskTypePortScan, 4, "PortScan", true}, {TaskTypeWhois, 5, "Whois", true},
                 {TaskTypeServerMonitor, 6, "ServerMonitor", true}, {7, 7, "LanScan", false},
                 {-1, -1, "LanScan", false}};
    for (const auto &kind : kinds) {
        EXPECT_EQ(kind.type, kind.stored);
        EXPECT_EQ(CTaskItem::typeName(kind.type), kind.logName) << kind.stored;
        EXPECT_EQ(CTaskItem::isStoredType(kind.type), kind.hasRow) << kind.stored;
    }
}

TEST_F(StoreTest, LogFileNameHeaderAndAppend)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    auto task = CDatabaseWrapper::insertTaskItemWithURL("h", "", TaskTypePing, 3, {});
    ASSERT_TRUE(task);

    const QString before = CustomDate::stringFromDate(QDateTime::currentDateTime(), CustomDate::kDisplayPattern);
    EXPECT_EQ(task->writeLogFile(QByteArray("first")), 5);
    const QString after = CustomDate::stringFromDate(QDateTime::currentDateTime(), CustomDate::kDisplayPattern);
    EXPECT_TRUE(task->strLogFileName == "Ping_Log_" + before + ".txt"
                || task->strLogFileName == "Ping_Log_" + after + ".txt")
        << task->strLogFileName.toStdString();
    EXPECT_EQ(task->writeLogFile(QByteArray("\nsecond")), 7);

    const QString path = task->logfilePath();
    EXPECT_EQ(path, home() + "/Documents/.log/" + task->strTaskUUID + "/" + task->strLogFileName);
    const QByteArray header = LocalizedStrings::text("Log_Header").toUtf8();
    EXPECT_FALSE(header.isEmpty());
    EXPECT_EQ(readFile(path), header + "first\nsecond");

    // The name was stored once and comes back with the task.
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->front()->strLogFileName, task->strLogFileName);

    // The folders are made again when removed.
    QDir(home() + "/Documents/.log").removeRecursively();
    EXPECT_EQ(task->writeLogFile(QByteArray("third")), 5);
    EXPECT_EQ(readFile(path), "third");
}

// Logs are written line by line while other logs are written too (more of them than
// are kept open); a reader sees every line as soon as its append returns.
TEST_F(StoreTest, LogsAreCompleteOnDiskAfterEveryAppend)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    const QByteArray header = LocalizedStrings::text("Log_Header").toUtf8();
    std::vector<std::shared_ptr<CTaskItem>> tasks;
    std::vector<QByteArray> expected;
    for (int i = 0; i < 6; ++i) {
        tasks.push_back(CDatabaseWrapper::insertTaskItemWithURL("h", "", TaskTypePing, 3, {}));
        ASSERT_TRUE(tasks.back());
        expected.push_back(header);
    }
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < tasks.size(); ++i) {
            const QByteArray line = QByteArray("\nline ") + QByteArray::number(round);
            ASSERT_EQ(tasks[i]->writeLogFile(line), line.size());
            expected[i] += line;
            EXPECT_EQ(readFile(tasks[i]->logfilePath()), expected[i]) << i;
        }
    }

    // A log file removed while its task writes is made again (its folder stays).
    ASSERT_TRUE(QFile::remove(tasks[5]->logfilePath()));
    EXPECT_EQ(tasks[5]->writeLogFile(QByteArray("again")), 5);
    EXPECT_EQ(readFile(tasks[5]->logfilePath()), "again");
}

TEST_F(StoreTest, LanScanExportLogIsNotStored)
{
    CTaskItem exportTask;
    exportTask.nTaskType = TaskTypeLanScan;
    EXPECT_TRUE(exportTask.makeLogFileName().startsWith("LanScan_Log_"));
    EXPECT_FALSE(QFile::exists(CDatabaseWrapper::databasePath()));
}

TEST_F(StoreTest, CraftedRowCannotLeadOutsideTheLogFolder)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    const QString outside = home() + "/outside.txt";
    struct Case
    {
        const char *uuid;
        const char *name;
    };
    const Case cases[] = {
        {"../../..", "outside.txt"},
        {"12345678-1234-1234-1234-123456789ABC/../..", "x.txt"},
        {"12345678-1234-1234-1234-123456789ABC", "../../../outside.txt"},
        {"12345678-1234-1234-1234-123456789ABC", ".."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CTaskItem task;
        task.nTaskType = TaskTypePing;
        task.strTaskUUID = c.uuid;
        task.strLogFileName = c.name;
        task.updateTaskURL("h");
        ASSERT_TRUE(CDatabaseWrapper::insertTaskItem(task));
        auto read = CDatabaseWrapper::taskItemList()->back();
        EXPECT_TRUE(read->logfilePath().isEmpty());
        EXPECT_EQ(read->writeLogFile(QByteArray("data")), 0);
        EXPECT_TRUE(read->logFolderPath().isEmpty() || !QString(c.uuid).contains(".."));
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QDir(home() + "/Documents/.log/..").exists("outside.txt"));
}
