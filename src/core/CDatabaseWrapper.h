#pragma once

#include "CServerItem.h"
#include "CTaskItem.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using TaskList = std::vector<std::shared_ptr<CTaskItem>>;

namespace SQLite {
class Database;
}

// The task history in "ostrel.db". It keeps no state: every operation opens the file,
// does its work and closes it again. An operation gives false, 0 or nothing when the
// file cannot be opened or its statement fails (after waiting up to 5 s for other
// processes' locks); the caller reports it. Every text column holds the Base64 form of
// its text.
class CDatabaseWrapper
{
public:
    // Posted in the process once a task has been stored or saved again (a new run, a
    // rerun's new date), so that a task list on show reads the tasks again.
    static constexpr const char *kTaskListChanged = "TASK_LIST_CHANGED";

    static QString databasePath();
    static QString oldDatabasePath();

    // An idle connection to an existing store, for a process to hold while it makes
    // several operations: each finds SQLite's shared index of the log in place rather
    // than rebuilding it from the log as the only connection. Null when there is no
    // store or it cannot be opened (the operations work without it).
    static std::unique_ptr<SQLite::Database> openIdleConnection();

    // Creates or upgrades the store and imports an old "database.db" once.
    static bool initAppVersion();
    static bool initAppVersion(const QString &version, const QString &build);

    static std::shared_ptr<CTaskItem> insertTaskItemWithURL(const QString &url, const QString &port,
                                                            int32_t type, int32_t status,
                                                            const QDateTime &date);
    static bool insertTaskItem(CTaskItem &item);
    static bool updateTaskItem(CTaskItem &item);
    static bool updateTaskItemLogFileField(CTaskItem &item);
    // Writes the record's status alone.
    static bool updateTaskItemStatus(const CTaskItem &item);
    static std::optional<TaskList> taskItemList();
    // What a visit decodes of each row: every stored field, or only what the history
    // listing shows (ID, host, port, tool and date), the newest stored row first.
    enum class TaskFields { All, Listing };
    // Every row of task_tab, decoded in turn into one record that visit gets (and must
    // copy what it keeps: the record is reused); false as for taskItemList.
    static bool visitTaskItems(const std::function<void(const CTaskItem &)> &visit,
                               TaskFields fields = TaskFields::All);
    // Every row of task_tab in db, decoded (throws SQLite::Exception when the query fails).
    static TaskList readTaskRows(SQLite::Database &db);
    static bool removeTaskItemWithID(int64_t taskID);
    // All the rows at once: the IDs whose rows were deleted (an ID without a row is left
    // out); nothing, and no row deleted, when an ID is not positive or the write fails.
    static std::optional<std::vector<int64_t>> removeTaskItemsWithIDs(const std::vector<int64_t> &taskIDs);
    static bool insertServerItem(CServerItem &item);
};
