#pragma once

#include "Common/AppPaths.h"
#include "core/CTaskItem.h"

#include <QString>

// The log file that a task row read back from the store names, found without making it
// (CTaskItem::logfilePath makes a missing one): empty when the row names no log.
inline QString storedLogPath(const CTaskItem &task)
{
    if (task.strLogFileName.isEmpty())
        return {};
    return AppPaths::documentsFolder() + QStringLiteral("/.log/") + task.strTaskUUID + u'/' + task.strLogFileName;
}
