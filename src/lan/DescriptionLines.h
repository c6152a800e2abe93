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

// The user's own name and note for a network or a device, each when given: what the
// user calls it comes first.
inline QString userLines(const QString &name, const QString &note)
{
    QString text;
    if (!name.isEmpty())
        text += labelled("LanScan_Detail_View_Option_Name_Key", name);
    if (!note.isEmpty())
        text += labelled("LanScan_Detail_View_Option_Note_Key", note);
    return text;
}

} // namespace DescriptionLines
