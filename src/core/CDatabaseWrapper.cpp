#include "CDatabaseWrapper.h"

#include "AppVersion.h"
#include "Common/AppPaths.h"
#include "Common/BuildNumber.h"
#include "Common/CustomDate.h"
#include "Common/Logging.h"
#include "Common/TextCoding.h"
#include "platform/CNotificationCenter.h"

#include <QFile>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// A task stored or saved again is told to the lists on show.
bool announced(bool stored)
{
    if (stored)
        CNotificationCenter::defaultCenter()->postNotificationName(QString::fromLatin1(CDatabaseWrapper::kTaskListChanged));
    return stored;
}

const char *const kCreateTaskTab =
    "CREATE TABLE IF NOT EXISTS \"task_tab\" (\"task_id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT "
    "NULL, \"task_url\" TEXT NOT NULL, \"task_port\" TEXT, \"task_type\" TEXT, \"task_status\" "
    "TEXT, \"task_datatime\" TEXT, \"task_check_interval\" TEXT, \"task_check_timeout\" TEXT, "
    "\"task_response_type\" TEXT, \"task_response_string\" TEXT, \"task_param1\" TEXT, "
    "\"task_param2\" TEXT, \"task_param3\" TEXT, \"task_param4\" TEXT, \"task_param5\" TEXT, "
    "\"task_param6\" TEXT, \"task_param7\" TEXT, \"task_param8\" TEXT);";
const char *const kCreateVersionTab =
    "CREATE TABLE IF NOT EXISTS \"version_tab\" (\"version_id\" INTEGER PRIMARY KEY "
    "AUTOINCREMENT NOT NULL, \"last_version\" TEXT, \"last_build\" TEXT);";
const char *const kCreateServerTab =
    "CREATE TABLE IF NOT EXISTS \"server_tab\" (\"server_id\" INTEGER PRIMARY KEY AUTOINCREMENT "
    "NOT NULL, \"server_port\" TEXT, \"server_url\" TEXT, \"server_name\" TEXT, \"server_param1\" "
    "TEXT, \"server_param2\" TEXT);";

const char *const kInsertTaskShort =
    "INSERT INTO \"task_tab\" (\"task_url\", \"task_port\", \"task_type\", \"task_status\", "
    "\"task_datatime\", \"task_param2\", \"task_param3\") VALUES (?, ?, ?, ?, ?, ?, ?)";
const char *const kInsertTask =
    "INSERT INTO \"task_tab\" (\"task_url\", \"task_port\", \"task_type\", \"task_status\", "
    "\"task_datatime\", \"task_check_interval\", \"task_check_timeout\", \"task_response_type\", "
    "\"task_response_string\", \"task_param1\", \"task_param2\", \"task_param3\", \"task_param4\") "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kUpdateTask =
    "UPDATE \"task_tab\" SET \"task_url\" = ?, \"task_port\" = ?, \"task_type\" = ?, "
    "\"task_status\" = ?, \"task_datatime\" = ?, \"task_check_interval\" = ?, "
    "\"task_check_timeout\" = ?, \"task_response_type\" = ?, \"task_response_string\" = ?, "
    "\"task_param1\" = ?, \"task_param2\" = ?, \"task_param3\" = ?, \"task_param4\" = ? WHERE \"task_id\" = ?";
const char *const kUpdateLogFileField =
    "UPDATE \"task_tab\" SET \"task_param2\" = ? WHERE \"task_id\" = ?";
const char *const kUpdateStatus = "UPDATE \"task_tab\" SET \"task_status\" = ? WHERE \"task_id\" = ?";
const char *const kSelectTasks = "SELECT * FROM \"task_tab\"";
// Newest stored first: usually the history's order already, which its sort then only checks.
const char *const kSelectListing = "SELECT \"task_id\", \"task_url\", \"task_port\", \"task_type\", "
                                   "\"task_datatime\" FROM \"task_tab\" ORDER BY \"task_id\" DESC";
const char *const kDeleteTask = "DELETE FROM \"task_tab\" WHERE \"task_id\" = ?";
const char *const kInsertServer =
    "INSERT INTO \"server_tab\" (\"server_url\", \"server_port\", \"server_name\", "
    "\"server_param1\", \"server_param2\") VALUES (?, ?, ?, ?, ?)";
const char *const kSelectServers = "SELECT * FROM \"server_tab\"";

// Other processes (the app, several CLI commands) share the file: a connection waits
// this long for their locks before its statement fails.
constexpr int kBusyTimeoutMs = 5000;

// A commit is written to the write-ahead log without waiting for the disk, and closing
// the connection leaves the log in place: most operations flush nothing. Once the log
// holds kLogPages pages, the connection that wrote the last of them copies it into the
// file and empties it (flushing both) before it closes; a short log keeps opening quick,
// since the first connection of a process reads all of it. A crash of the process loses
// no commit; a power loss may lose the last ones, never the file.
constexpr int kLogPages = 100;

// The pages in the log after the connection's last commit.
int noteLogPages(void *pages, sqlite3 *, const char *, int count)
{
    *static_cast<int *>(pages) = count;
    return SQLITE_OK;
}

// The last connection to close leaves the log as it is, too.
void leaveLogOnClose(SQLite::Database &db)
{
    sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void keepWritesInLog(SQLite::Database &db, int &logPages)
{
    db.exec("PRAGMA synchronous=NORMAL");
    leaveLogOnClose(db);
    sqlite3_wal_hook(db.getHandle(), noteLogPages, &logPages);
}

// The work is done either way: a log that could not be copied now (another process
// reads it, the disk is full) is copied by a later write.
void copyLongLog(SQLite::Database &db, int logPages)
{
    if (logPages >= kLogPages)
        sqlite3_wal_checkpoint_v2(db.getHandle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Runs work on a freshly opened database; false when the file cannot be opened or a
// statement fails. The connection is closed again when work returns.
bool withDatabase(const QString &path, const std::function<void(SQLite::Database &)> &work)
{
    int logPages = 0;   // outlives the connection that counts into it
    try {
        // The connection lives and dies in this call, on one thread: SQLite need not lock
        // it around every call (a read of one column each).
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX,
                            kBusyTimeoutMs);
        keepWritesInLog(db, logPages);
        work(db);
        copyLongLog(db, logPages);
        return true;
    } catch (const std::exception &error) {
        qCInfo(lcStore) << "task store" << path << "failed:" << error.what();
        return false;
    }
}

} // namespace

std::unique_ptr<SQLite::Database> CDatabaseWrapper::openIdleConnection()
{
    try {
        auto db = std::make_unique<SQLite::Database>(databasePath().toStdString(), SQLite::OPEN_READWRITE,
                                                     kBusyTimeoutMs);
        leaveLogOnClose(*db);
        // A read opens the log and its index, which stay open with the connection.
        db->exec("PRAGMA user_version");
        return db;
    } catch (const std::exception &error) {
        qCInfo(lcStore) << "task store not held open:" << error.what();
        return nullptr;
    }
}

namespace {

// The empty text has no Base64 form and is stored as NULL.
void bindText(SQLite::Statement &statement, int index, const QString &text)
{
    if (text.isEmpty())
        statement.bind(index);
    else
        statement.bind(index, TextCoding::encodeBase64(text).toStdString());
}

QString readText(const SQLite::Column &value)
{
    if (value.isNull())
        return QStringLiteral("");
    // The text first: SQLite counts the bytes of the form last asked for.
    const char *text = value.getText();
    return TextCoding::decodeBase64(QByteArray::fromRawData(text, value.getBytes()));
}

QString readText(SQLite::Statement &statement, const char *column)
{
    return readText(statement.getColumn(column));
}

int32_t readInt(SQLite::Statement &statement, const char *column)
{
    return statement.getColumn(column).getInt();
}

QString storageDate(const QDateTime &date)
{
    return CustomDate::stringFromDate(date, CustomDate::kStoragePattern);
}

// Fills what the statements need but the record may lack.
void completeRecord(CTaskItem &item)
{
    if (item.strTaskPort.isNull())
        item.strTaskPort = QStringLiteral("0");
    if (item.smResponseStr.isNull())
        item.smResponseStr = QStringLiteral("");
    if (item.smResponseStrMD5.isNull())
        item.smResponseStrMD5 = QStringLiteral("");
    if (!item.pTaskDateTime.isValid())
        item.pTaskDateTime = QDateTime::currentDateTime();
}

// Binds the thirteen values shared by the full insert and the update, from index 1. A
// task run with the defaults stores no options (NULL), as rows did before options.
void bindTaskValues(SQLite::Statement &statement, const CTaskItem &item)
{
    bindText(statement, 1, item.strTaskURL);
    bindText(statement, 2, item.strTaskPort);
    statement.bind(3, item.nTaskType);
    statement.bind(4, item.nTaskStatus);
    bindText(statement, 5, storageDate(item.pTaskDateTime));
    statement.bind(6, int32_t(item.smCheckInterval));
    statement.bind(7, int32_t(item.smCheckTimeout));
    statement.bind(8, int32_t(item.smResponseType));
    bindText(statement, 9, item.smResponseStr);
    bindText(statement, 10, item.smResponseStrMD5);
    bindText(statement, 11, item.strLogFileName);
    bindText(statement, 12, item.strTaskUUID);
    bindText(statement, 13, item.toolOptions.storageText());
}

// The place of a column added by a later build, -1 in a table made before it.
int laterColumn(SQLite::Statement &query, const char *name)
{
    for (int column = 0; column < query.getColumnCount(); ++column) {
        if (std::strcmp(query.getColumnName(column), name) == 0)
            return column;
    }
    return -1;
}

// The place of each column of a task row, looked up by name once per query; the columns
// that a listing leaves out are not looked up.
struct TaskColumns
{
    TaskColumns(SQLite::Statement &query, CDatabaseWrapper::TaskFields fields)
        : all(fields == CDatabaseWrapper::TaskFields::All), id(query.getColumnIndex("task_id")),
          url(query.getColumnIndex("task_url")), port(query.getColumnIndex("task_port")),
          type(query.getColumnIndex("task_type")), date(query.getColumnIndex("task_datatime"))
    {
        if (!all)
            return;
        status = query.getColumnIndex("task_status");
        interval = query.getColumnIndex("task_check_interval");
        timeout = query.getColumnIndex("task_check_timeout");
        responseType = query.getColumnIndex("task_response_type");
        response = query.getColumnIndex("task_response_string");
        responseMD5 = query.getColumnIndex("task_param1");
        logName = query.getColumnIndex("task_param2");
        uuid = query.getColumnIndex("task_param3");
        options = laterColumn(query, "task_param4");
    }
    bool all;
    int id, url, port, type, date;
    int status = -1, interval = -1, timeout = -1, responseType = -1, response = -1, responseMD5 = -1,
        logName = -1, uuid = -1, options = -1;
};

// Sets the stored fields of item that the columns name from the query's current row.
void readTaskRow(SQLite::Statement &query, const TaskColumns &column, CTaskItem &item)
{
    item.nTaskID = query.getColumn(column.id).getInt64();
    item.updateTaskURL(readText(query.getColumn(column.url)));
    item.strTaskPort = readText(query.getColumn(column.port));
    item.checkTaskPortType();
    item.nTaskType = query.getColumn(column.type).getInt();
    item.createDateTimeWithString(readText(query.getColumn(column.date)));
    if (!column.all)
        return;
    item.strTaskUUID = readText(query.getColumn(column.uuid));
    item.nTaskStatus = query.getColumn(column.status).getInt();
    item.smCheckInterval = uint32_t(query.getColumn(column.interval).getInt());
    item.smCheckTimeout = uint32_t(query.getColumn(column.timeout).getInt());
    item.smResponseType = uint32_t(query.getColumn(column.responseType).getInt());
    item.smResponseStr = readText(query.getColumn(column.response));
    item.smResponseStrMD5 = readText(query.getColumn(column.responseMD5));
    item.strLogFileName = readText(query.getColumn(column.logName));
    item.toolOptions = column.options < 0 ? CToolOptions()
                                          : CToolOptions::fromStorageText(readText(query.getColumn(column.options)));
}

// Decodes the rows of task_tab one after another into one record, handed to visit after
// each row.
void visitTaskRows(SQLite::Database &db, const std::function<void(const CTaskItem &)> &visit,
                   CDatabaseWrapper::TaskFields fields = CDatabaseWrapper::TaskFields::All)
{
    SQLite::Statement query(db, fields == CDatabaseWrapper::TaskFields::All ? kSelectTasks : kSelectListing);
    const TaskColumns columns(query, fields);
    // The stored UUID replaces the one a new record would make.
    CTaskItem item{QString()};
    while (query.executeStep()) {
        readTaskRow(query, columns, item);
        visit(item);
    }
}

void runInTransaction(SQLite::Database &db, const std::function<void()> &work,
                      SQLite::TransactionBehavior behavior = SQLite::TransactionBehavior::DEFERRED)
{
    SQLite::Transaction transaction(db, behavior);
    work();
    transaction.commit();
}

void insertVersion(SQLite::Database &db, const QString &version, const QString &build)
{
    SQLite::Statement insert(db, "INSERT INTO version_tab (last_version, last_build) VALUES (?, ?)");
    insert.bind(1, version.toStdString());
    insert.bind(2, build.toStdString());
    insert.exec();
}

void recordVersion(SQLite::Database &db, const QString &version, const QString &build)
{
    runInTransaction(db, [&] { insertVersion(db, version, build); });
}

bool versionIsRecorded(SQLite::Database &db, const QString &version, const QString &build)
{
    SQLite::Statement query(db, "SELECT * FROM version_tab WHERE last_version = ? AND last_build = ?");
    query.bind(1, version.toStdString());
    query.bind(2, build.toStdString());
    return query.executeStep();
}

struct OldData
{
    std::vector<CServerItem> servers;
    TaskList tasks;
};

// Reads the whole old file first, so that a file that cannot be read is left in place
// and nothing of it is half imported.
std::optional<OldData> readOldDatabase(const QString &path)
{
    OldData data;
    const bool ok = withDatabase(path, [&](SQLite::Database &db) {
        if (db.tableExists("server_tab")) {
            SQLite::Statement servers(db, kSelectServers);
            while (servers.executeStep()) {
                CServerItem server;
                server.nServerID = servers.getColumn("server_id").getInt64();
                server.updateServerURL(readText(servers, "server_url"));
                server.strServerPort = readText(servers, "server_port");
                server.checkServerPortType();
                data.servers.push_back(server);
            }
        }
        if (db.tableExists("task_tab")) {
            SQLite::Statement tasks(db, kSelectTasks);
            while (tasks.executeStep()) {
                auto task = std::make_shared<CTaskItem>();
                task->nTaskID = tasks.getColumn("task_id").getInt64();
                task->updateTaskURL(readText(tasks, "task_url"));
                task->strTaskPort = readText(tasks, "task_port");
                task->checkTaskPortType();
                task->nTaskType = readInt(tasks, "task_type");
                task->nTaskStatus = readInt(tasks, "task_status");
                task->createDateTimeWithString(readText(tasks, "task_datatime"));
                data.tasks.push_back(task);
            }
        }
    });
    if (!ok)
        return std::nullopt;
    return data;
}

bool importOldDatabase(SQLite::Database &db, const QString &version, const QString &build)
{
    const std::optional<OldData> old = readOldDatabase(CDatabaseWrapper::oldDatabasePath());
    if (!old)
        return false;
    if (!old->servers.empty() && !db.tableExists("server_tab"))
        runInTransaction(db, [&] { db.exec(kCreateServerTab); });
    for (CServerItem server : old->servers) {
        server.nServerID = 0;
        CDatabaseWrapper::insertServerItem(server);
    }
    for (const auto &task : old->tasks) {
        CTaskItem copy = *task;
        copy.nTaskID = 0;
        copy.strTaskUUID = CTaskItem().strTaskUUID;
        copy.strLogFileName.clear();
        CDatabaseWrapper::insertTaskItem(copy);
    }
    recordVersion(db, version, build);
    QFile::remove(CDatabaseWrapper::oldDatabasePath());
    return true;
}

} // namespace

QString CDatabaseWrapper::databasePath()
{
    return AppPaths::documentsFolder() + QStringLiteral("/ostrel.db");
}

QString CDatabaseWrapper::oldDatabasePath()
{
    return AppPaths::documentsFolder() + QStringLiteral("/database.db");
}

bool CDatabaseWrapper::initAppVersion()
{
    return initAppVersion(QStringLiteral(OSTREL_VERSION_STRING), BuildNumber::text());
}

bool CDatabaseWrapper::initAppVersion(const QString &version, const QString &build)
{
    return withDatabase(databasePath(), [&](SQLite::Database &db) {
        bool hasVersionTab = false, hasTaskTab = false;
        {
            SQLite::Statement tables(db, "SELECT * FROM sqlite_master WHERE type = 'table' AND "
                                         "(name = 'version_tab' OR name = 'server_tab' OR name = "
                                         "'task_tab')");
            while (tables.executeStep()) {
                const std::string name = tables.getColumn("name").getString();
                hasVersionTab |= name == "version_tab";
                hasTaskTab |= name == "task_tab";
            }
        }
        if (!hasVersionTab)
            runInTransaction(db, [&] { db.exec(kCreateVersionTab); });
        if (!hasTaskTab)
            runInTransaction(db, [&] { db.exec(kCreateTaskTab); });

        // Readers no longer wait for writers, and writers only for each other; the file
        // stays readable by any SQLite from 3.7 on.
        db.exec("PRAGMA journal_mode=WAL");

        if (versionIsRecorded(db, version, build))
            return;
        // An old file that cannot be read stays where it is and the version is not
        // recorded, so the next launch tries the import again.
        if (QFile::exists(oldDatabasePath())) {
            importOldDatabase(db, version, build);
            return;
        }
        // Checked again under the write lock: processes launched together record it once.
        runInTransaction(db, [&] {
            if (!versionIsRecorded(db, version, build))
                insertVersion(db, version, build);
        }, SQLite::TransactionBehavior::IMMEDIATE);
    });
}

std::shared_ptr<CTaskItem> CDatabaseWrapper::insertTaskItemWithURL(const QString &url,
                                                                   const QString &port,
                                                                   int32_t type, int32_t status,
                                                                   const QDateTime &date)
{
    auto item = std::make_shared<CTaskItem>();
    item->updateTaskURL(url.isNull() ? QStringLiteral("") : url);
    item->strTaskPort = port.isEmpty() ? QStringLiteral("0") : port;
    item->checkTaskPortType();
    item->nTaskType = type;
    item->nTaskStatus = status;
    item->pTaskDateTime = date.isValid() ? date : QDateTime::currentDateTime();
    item->strLogFileName = QStringLiteral("");

    withDatabase(databasePath(), [&](SQLite::Database &db) {
        SQLite::Statement insert(db, kInsertTaskShort);
        bindText(insert, 1, item->strTaskURL);
        bindText(insert, 2, item->strTaskPort);
        insert.bind(3, type);
        insert.bind(4, status);
        bindText(insert, 5, storageDate(item->pTaskDateTime));
        bindText(insert, 6, item->strLogFileName);
        bindText(insert, 7, item->strTaskUUID);
        insert.exec();
        item->nTaskID = db.getLastInsertRowid();
    });
    return item->nTaskID > 0 ? item : nullptr;
}

bool CDatabaseWrapper::insertTaskItem(CTaskItem &item)
{
    completeRecord(item);
    if (item.strLogFileName.isNull())
        item.strLogFileName = QStringLiteral("");
    return announced(withDatabase(databasePath(), [&](SQLite::Database &db) {
        SQLite::Statement insert(db, kInsertTask);
        bindTaskValues(insert, item);
        insert.exec();
        item.nTaskID = db.getLastInsertRowid();
    }));
}

bool CDatabaseWrapper::updateTaskItem(CTaskItem &item)
{
    completeRecord(item);
    return announced(withDatabase(databasePath(), [&](SQLite::Database &db) {
        SQLite::Statement update(db, kUpdateTask);
        bindTaskValues(update, item);
        update.bind(14, item.nTaskID);
        update.exec();
    }));
}

bool CDatabaseWrapper::updateTaskItemLogFileField(CTaskItem &item)
{
    completeRecord(item);
    return withDatabase(databasePath(), [&](SQLite::Database &db) {
        SQLite::Statement update(db, kUpdateLogFileField);
        bindText(update, 1, item.strLogFileName);
        update.bind(2, item.nTaskID);
        update.exec();
    });
}

bool CDatabaseWrapper::updateTaskItemStatus(const CTaskItem &item)
{
    return withDatabase(databasePath(), [&](SQLite::Database &db) {
        SQLite::Statement update(db, kUpdateStatus);
        update.bind(1, item.nTaskStatus);
        update.bind(2, item.nTaskID);
        update.exec();
    });
}

std::optional<TaskList> CDatabaseWrapper::taskItemList()
{
    TaskList tasks;
    const bool ok = withDatabase(databasePath(), [&](SQLite::Database &db) { tasks = readTaskRows(db); });
    if (!ok)
        return std::nullopt;
    return tasks;
}

bool CDatabaseWrapper::visitTaskItems(const std::function<void(const CTaskItem &)> &visit, TaskFields fields)
{
    return withDatabase(databasePath(), [&](SQLite::Database &db) { visitTaskRows(db, visit, fields); });
}

TaskList CDatabaseWrapper::readTaskRows(SQLite::Database &db)
{
    TaskList tasks;
    visitTaskRows(db, [&](const CTaskItem &item) { tasks.push_back(std::make_shared<CTaskItem>(item)); });
    return tasks;
}

bool CDatabaseWrapper::removeTaskItemWithID(int64_t taskID)
{
    return removeTaskItemsWithIDs({taskID}).has_value();
}

std::optional<std::vector<int64_t>> CDatabaseWrapper::removeTaskItemsWithIDs(const std::vector<int64_t> &taskIDs)
{
    if (std::any_of(taskIDs.begin(), taskIDs.end(), [](int64_t id) { return id <= 0; }))
        return std::nullopt;
    std::vector<int64_t> removed;
    const bool ok = withDatabase(databasePath(), [&](SQLite::Database &db) {
        // One transaction: a thousand rows go in one write instead of a thousand, and a
        // failure deletes none of them.
        runInTransaction(db, [&] {
            SQLite::Statement remove(db, kDeleteTask);
            for (int64_t id : taskIDs) {
                remove.bind(1, id);
                if (remove.exec() > 0)
                    removed.push_back(id);
                remove.reset();
            }
        });
    });
    if (!ok)
        return std::nullopt;
    return removed;
}

bool CDatabaseWrapper::insertServerItem(CServerItem &item)
{
    return withDatabase(databasePath(), [&](SQLite::Database &db) {
        SQLite::Statement insert(db, kInsertServer);
        bindText(insert, 1, item.strServerURL);
        bindText(insert, 2, item.strServerPort.isNull() ? QStringLiteral("0") : item.strServerPort);
        bindText(insert, 3, item.strServerName);
        bindText(insert, 4, QString());
        bindText(insert, 5, QString());
        insert.exec();
        item.nServerID = db.getLastInsertRowid();
    });
}
