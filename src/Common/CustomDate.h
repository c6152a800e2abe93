#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The two date texts of the app, formatted with ICU in the "en_US" locale and the
// device's local time zone. Asking for exactly the storage pattern gives the storage
// form; any other pattern gives the display form. Parsing follows the same rule.
class CustomDate
{
public:
    static inline const QString kStoragePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss zzz");
    static inline const QString kDisplayPattern = QStringLiteral("LLL dd, yyyy hh:mm a");

    static QString stringFromDate(const QDateTime &date, const QString &pattern);
    // The moment, in UTC; an invalid QDateTime when the text does not parse completely.
    static QDateTime dateFromString(const QString &text, const QString &pattern);
    // Runs work with the zone TZ names now: a listing of thousands of dates reads the
    // environment once rather than twice a date (each read walks all of it).
    static void withZoneFixed(const std::function<void()> &work);
};
