#pragma once

#include <QString>

// The "InfoPlist" strings table: every text shown to the user is looked up here by key.
// A key that is missing gives the key itself, so a gap is visible rather than blank.
class LocalizedStrings
{
public:
    static QString text(const QString &key);
    // The text of key with its %1, %2 … placeholders filled in order.
    template <typename... Args>
    static QString format(const QString &key, const Args &...args)
    {
        return text(key).arg(args...);
    }
};
