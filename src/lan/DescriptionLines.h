#pragma once

#include "Common/CustomDate.h"
#include "Common/LocalizedStrings.h"

#include <QDateTime>
#include <QString>

// The lines of the network and device export texts.
namespace DescriptionLines {

// "<label>: <value>" and a line break, the label from the strings table.
inline QString labelled(const char *labelKey, const QString &value)
{
    return QStringLiteral("%1: %2\n").arg(LocalizedStrings::text(QLatin1String(labelKey)), value);
}

inline QString labelled(const char *labelKey, const QDateTime &date)
{
    return labelled(labelKey, CustomDate::stringFromDate(date, CustomDate::kDisplayPattern));
}

} // namespace DescriptionLines
