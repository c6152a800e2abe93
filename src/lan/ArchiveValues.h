#pragma once

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Reading and writing the values of the network archive. A value of the wrong kind under
// a key reads as absent, like a missing key, so a damaged archive never yields garbage.
namespace ArchiveValues {

inline QCborValue text(const QString &value)
{
    return value.isNull() ? QCborValue(nullptr) : QCborValue(value);
}

inline QCborValue date(const QDateTime &value)
{
    return value.isValid() ? QCborValue(value.toUTC()) : QCborValue(nullptr);
}

inline QString readText(const QCborMap &map, const char *key)
{
    const QCborValue value = map.value(QLatin1String(key));
    if (!value.isString())
        return QString();
    // An empty text stays a text: only an absent one is null.
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

inline QDateTime readDate(const QCborMap &map, const char *key)
{
    const QCborValue value = map.value(QLatin1String(key));
    return value.isDateTime() ? value.toDateTime() : QDateTime();
}

inline bool readBool(const QCborMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toBool(false);
}

// The texts of an array; nothing when the key holds no array. Other values in it are skipped.
inline std::optional<QStringList> readTextList(const QCborMap &map, const char *key)
{
    const QCborValue value = map.value(QLatin1String(key));
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QCborValue &entry : value.toArray()) {
        if (entry.isString())
            list.append(entry.toString());
    }
    return list;
}

// Counts and types are unsigned: a negative number reads as 0.
inline quint64 readUnsigned(const QCborMap &map, const char *key)
{
    const QCborValue value = map.value(QLatin1String(key));
    return value.isInteger() && value.toInteger() > 0 ? quint64(value.toInteger()) : 0;
}

} // namespace ArchiveValues
