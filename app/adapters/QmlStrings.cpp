#include "QmlStrings.h"

#include "Common/LocalizedStrings.h"

QString QmlStrings::text(const QString &key) const
{
    return LocalizedStrings::text(key);
}
