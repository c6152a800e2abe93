// A task row as an older build, another program or a damaged file may have left it:
// every column of task_tab with any storage class and content.
#include "FuzzInput.h"
#include "core/CDatabaseWrapper.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

const char *const kColumns[] = {
    "task_url", "task_port", "task_type", "task_status", "task_datatime", "task_check_interval",
    "task_check_timeout", "task_response_type", "task_response_string", "task_param1",
    "task_param2", "task_param3",
};

SQLite::Database &database()
{
    static SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    static const bool created = [] {
        db.exec("CREATE TABLE \"task_tab\" (\"task_id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                "\"task_url\", \"task_port\", \"task_type\", \"task_status\", \"task_datatime\", "
                "\"task_check_interval\", \"task_check_timeout\", \"task_response_type\", "
                "\"task_response_string\", \"task_param1\", \"task_param2\", \"task_param3\")");
        return true;
    }();
    (void)created;
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    SQLite::Database &db = database();
    db.exec("DELETE FROM task_tab");
    SQLite::Statement insert(db, "INSERT INTO task_tab (task_id, task_url, task_port, task_type, task_status, "
                                 "task_datatime, task_check_interval, task_check_timeout, task_response_type, "
                                 "task_response_string, task_param1, task_param2, task_param3) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, int64_t(input.word()) << 24 | input.word());
    for (int column = 0; column < int(std::size(kColumns)); ++column) {
        const int index = column + 2;
        const QByteArray value = input.field();
        switch (input.byte() % 5) {
        case 0: insert.bind(index); break;
        case 1: insert.bind(index, value.toStdString()); break;
        case 2: insert.bind(index, value.constData(), int(value.size())); break;   // a blob
        case 3: insert.bind(index, int64_t(value.toLongLong())); break;
        default: insert.bind(index, value.toDouble()); break;
        }
    }
    insert.exec();
    for (const auto &task : CDatabaseWrapper::readTaskRows(db)) {
        task->stringCreateDateTime();
        task->taskPort();
        task->minTaskPort();
        task->maxTaskPort();
        CTaskItem::isUuidText(task->strTaskUUID);
        CTaskItem::isPlainFileName(task->strLogFileName);
    }
    return 0;
}
