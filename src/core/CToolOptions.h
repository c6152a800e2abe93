#pragma once

#include <QString>
#include <map>

// The options a tool's run was given beyond its host, by key ("count" → "5"). An option
// that is absent takes the tool's default, so a run given none stores nothing and behaves
// as the tool always has. Stored with the task as one text ("count=5&interval=0.5").
class CToolOptions
{
public:
    CToolOptions() = default;
    // The stored text read back; an empty or unreadable text gives no options.
    static CToolOptions fromStorageText(const QString &text);
    // Empty when no option is set.
    QString storageText() const;

    bool isEmpty() const { return m_values.empty(); }
    bool has(const QString &key) const { return m_values.count(key) != 0; }
    // The option's text, or `fallback` when it is not set.
    QString value(const QString &key, const QString &fallback = QString()) const;
    double number(const QString &key, double fallback) const;
    // An empty value removes the option (back to its default).
    void set(const QString &key, const QString &value);
    const std::map<QString, QString> &values() const { return m_values; }

    bool operator==(const CToolOptions &other) const = default;

private:
    std::map<QString, QString> m_values;
};
