#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// One result of a tool run in structured form, beside its transcript text (a reply, a
// hop answer, a record, an open port, a check): a kind and named values in a fixed
// order, for readers that are programs. Values are texts, integers, booleans, doubles
// (times in milliseconds, percentages), dates (QDateTime) or null (an invalid QVariant).
// The kind "error" carries a "message"; "statistics" sums up a run.
struct CToolEvent
{
    QString kind;
    QList<std::pair<QString, QVariant>> fields;

    CToolEvent() = default;
    explicit CToolEvent(const char *eventKind) : kind(QString::fromLatin1(eventKind)) {}

    CToolEvent &add(const char *name, const QVariant &value)
    {
        fields.append({QString::fromLatin1(name), value});
        return *this;
    }
    QVariant value(const QString &name) const
    {
        for (const auto &[key, fieldValue] : fields) {
            if (key == name)
                return fieldValue;
        }
        return {};
    }

    static CToolEvent error(const QString &message) { return CToolEvent("error").add("message", message); }
};
