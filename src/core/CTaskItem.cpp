#include "CTaskItem.h"

#include "CDatabaseWrapper.h"
#include "CPortText.h"
#include "LogAppender.h"
#include "Common/AppPaths.h"
#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

CTaskItem::CTaskItem() : CTaskItem(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
}

CTaskItem::CTaskItem(const QString &uuid) : strTaskUUID(uuid)
{
}

void CTaskItem::updateTaskURL(const QString &url)
{
    strTaskURL = url;
    itemTitle = url;
}

namespace {

struct TaskKind
{
    int32_t type;
    const char *logName;
};

constexpr TaskKind kTaskKinds[] = {
#define OSTREL_TASK_KIND_ROW(name, number, logName) {number, logName},
    OSTREL_TASK_TYPES(OSTREL_TASK_KIND_ROW)
#undef OSTREL_TASK_KIND_ROW
};

const TaskKind *kindOf(int32_t taskType)
{
    const auto kind = std::ranges::find(kTaskKinds, taskType, &TaskKind::type);
    return kind == std::end(kTaskKinds) ? nullptr : kind;
}

} // namespace

QString CTaskItem::typeName(int32_t taskType)
{
    const TaskKind *kind = kindOf(taskType);
    return QString::fromLatin1(kind ? kind->logName : "LanScan");
}

bool CTaskItem::isStoredType(int32_t taskType)
{
    return taskType != TaskTypeLanScan && kindOf(taskType) != nullptr;
}

bool CTaskItem::isUuidText(const QString &text)
{
    static const QRegularExpression uuid(QStringLiteral(
        "\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return uuid.match(text).hasMatch();
}

bool CTaskItem::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(QChar(0));
}

QString CTaskItem::newLogFileName() const
{
    return typeName(nTaskType) + QStringLiteral("_Log_")
        + CustomDate::stringFromDate(QDateTime::currentDateTime(), CustomDate::kDisplayPattern)
        + QStringLiteral(".txt");
}

QString CTaskItem::makeLogFileName()
{
    if (!strLogFileName.isEmpty())
        return strLogFileName;
    strLogFileName = newLogFileName();
    writeLogFile(logHeaderText());
    if (isStoredType(nTaskType))
        CDatabaseWrapper::updateTaskItemLogFileField(*this);
    return strLogFileName;
}

QByteArray CTaskItem::logHeaderText()
{
    return LocalizedStrings::text(QStringLiteral("Log_Header")).toUtf8();
}

QString CTaskItem::logFolderLocation() const
{
    // The UUID comes back from the database: anything but a UUID could name a folder
    // outside ".log".
    if (!isUuidText(strTaskUUID))
        return {};
    return AppPaths::documentsLocation() + QStringLiteral("/.log/") + strTaskUUID;
}

QString CTaskItem::logFolderPath() const
{
    const QString folder = logFolderLocation();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString CTaskItem::logfilePath()
{
    if (strLogFileName.isEmpty())
        makeLogFileName();
    const QString folder = logFolderPath();
    if (folder.isEmpty() || !isPlainFileName(strLogFileName))
        return {};
    return folder + u'/' + strLogFileName;
}

QString CTaskItem::storedLogPath() const
{
    const QString folder = logFolderLocation();
    if (folder.isEmpty() || strLogFileName.isEmpty() || !isPlainFileName(strLogFileName))
        return {};
    return folder + u'/' + strLogFileName;
}

void CTaskItem::removeLogFolder() const
{
    const QString folder = logFolderLocation();
    if (folder.isEmpty())
        return;
    if (QFileInfo(folder).isSymLink()) {
        QFile::remove(folder);
        return;
    }
    if (const QString log = storedLogPath(); !log.isEmpty())
        QFile::remove(log);
    QDir().rmdir(folder);
}

qint64 CTaskItem::writeLogFile(const char *bytes, qint64 length)
{
    if (strLogFileName.isEmpty())
        makeLogFileName();
    // The folder is made when the file is opened, not on every line.
    const QString folder = logFolderLocation();
    if (folder.isEmpty() || !isPlainFileName(strLogFileName))
        return 0;
    return LogAppender::append(folder, strLogFileName, QByteArray::fromRawData(bytes, length)) ? length : 0;
}

QString CTaskItem::stringCreateDateTime() const
{
    return CustomDate::stringFromDate(pTaskDateTime, CustomDate::kDisplayPattern);
}

void CTaskItem::createDateTimeWithString(const QString &storageText)
{
    pTaskDateTime = CustomDate::dateFromString(storageText, CustomDate::kStoragePattern);
}

void CTaskItem::checkTaskPortType()
{
    nTaskPortType = CPortText::kind(strTaskPort);
}

uint32_t CTaskItem::taskPort() const { return CPortText::single(strTaskPort); }
uint32_t CTaskItem::minTaskPort() const { return CPortText::rangeMin(strTaskPort); }
uint32_t CTaskItem::maxTaskPort() const { return CPortText::rangeMax(strTaskPort); }

void CTaskItem::singleTaskPort(uint32_t port)
{
    strTaskPort = CPortText::singleText(port);
    checkTaskPortType();
}

void CTaskItem::rangeTaskFromPort(uint32_t from, uint32_t to)
{
    strTaskPort = CPortText::rangeText(from, to);
    checkTaskPortType();
}
