#pragma once

#include "CBaseItem.h"
#include "CToolOptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Every kind of task, one line each: its name in the code (TaskType<Name>), the number
// its row stores and the name its log files start with. The numbers and the log names
// are stored: a new tool adds a line, and no line ever changes. LanScan is the LAN
// scan's export: it names a log but never has a row.
#define OSTREL_TASK_TYPES(KIND)               \
    KIND(LanScan, 0, "LanScan")               \
    KIND(Ping, 1, "Ping")                     \
    KIND(TraceRoute, 2, "TraceRoute")         \
    KIND(DNSLookup, 3, "DNSLookup")           \
    KIND(PortScan, 4, "PortScan")             \
    KIND(Whois, 5, "Whois")                   \
    KIND(ServerMonitor, 6, "ServerMonitor")

enum TaskType : int32_t {
#define OSTREL_TASK_TYPE_VALUE(name, number, logName) TaskType##name = number,
    OSTREL_TASK_TYPES(OSTREL_TASK_TYPE_VALUE)
#undef OSTREL_TASK_TYPE_VALUE
};

enum TaskStatus : int32_t {
    TaskStatusIdle = 0,
    TaskStatusRunning = 3,
};

// One run of a host tool, as the history keeps it, with its transcript log file at
// <documents>/.log/<UUID>/<log file name>.
class CTaskItem : public CBaseItem
{
public:
    // A new record with a new UUID, or a stored one with its own.
    CTaskItem();
    explicit CTaskItem(const QString &uuid);

    int64_t nTaskID = 0;
    QString strTaskUUID;
    QString strTaskURL;
    QString strTaskPort;        // null = no port text at all
    int32_t nTaskType = 0;
    int32_t nTaskStatus = TaskStatusIdle;
    QDateTime pTaskDateTime;    // invalid = no date
    int32_t nTaskPortType = 0;  // derived by checkTaskPortType
    QString strLogFileName;
    QString strWhoisServer;
    uint64_t smResponseType = 0;
    uint64_t smCheckInterval = 0;
    uint64_t smCheckTimeout = 0;
    QString smResponseStr;
    QString smResponseStrMD5;
    // The options of the tool's runs beyond the host; none (the defaults) unless chosen.
    CToolOptions toolOptions;

    void updateTaskURL(const QString &url);

    // The log name of the task's kind, which starts its log file's name ("Ping", …);
    // "LanScan" for a number no kind has.
    static QString typeName(int32_t taskType);
    // Whether tasks of this kind have rows: every kind but the LAN scan's export.
    static bool isStoredType(int32_t taskType);

    // A log file name made now (type name, "_Log_", the display date, ".txt"); the record
    // is not changed. A new run names its log before its row is inserted, so the row
    // carries the name from the start.
    QString newLogFileName() const;
    QString makeLogFileName();
    // The text every log file starts with (the strings table's Log_Header).
    static QByteArray logHeaderText();
    // Full path of the log file (made with its header when there is none yet); empty
    // when the UUID or the stored name could lead outside the task's own folder.
    QString logfilePath();
    // The task's log folder, created when missing; empty when the UUID is not a UUID.
    QString logFolderPath() const;
    // The log file's path, made or not: nothing is created. Empty when the task names no
    // log or its names could lead outside its own folder.
    QString storedLogPath() const;
    // Deletes the log file and then the task's folder when nothing else is left in it.
    // A folder that is a link elsewhere loses only the link; nothing outside ".log" is
    // touched, and a UUID that is not a UUID deletes nothing.
    void removeLogFolder() const;
    qint64 writeLogFile(const char *bytes, qint64 length);
    qint64 writeLogFile(const QByteArray &bytes) { return writeLogFile(bytes.constData(), bytes.size()); }

    QString stringCreateDateTime() const;
    void createDateTimeWithString(const QString &storageText);

    void checkTaskPortType();
    uint32_t taskPort() const;
    uint32_t minTaskPort() const;
    uint32_t maxTaskPort() const;
    void singleTaskPort(uint32_t port);
    void rangeTaskFromPort(uint32_t from, uint32_t to);

    static bool isPlainFileName(const QString &name);
    static bool isUuidText(const QString &text);

private:
    // The task's log folder, made or not; empty when the UUID is not a UUID.
    QString logFolderLocation() const;
};
