#pragma once

#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// The key-value store that follows the user between machines: one JSON object in a
// file whose path is a setting, so it can live in a folder that a sync tool shares.
// Changes are kept in memory until synchronize() writes them atomically; a change made
// to the file from elsewhere is announced by storeDidChangeExternally and read in by the
// next synchronize(). A file that is not a JSON object reads as empty and is kept as
// "<file>.bak" when the first change replaces it.
class CKeyValueStore : public QObject
{
    Q_OBJECT
public:
    static CKeyValueStore *defaultStore();

    explicit CKeyValueStore(const QString &path, QObject *parent = nullptr);

    QString path() const { return m_path; }
    // The dictionary stored under key; nothing when absent or not a dictionary.
    std::optional<QVariantMap> dictionaryForKey(const QString &key) const;
    void setDictionary(const QVariantMap &dictionary, const QString &key);
    // Writes pending changes, then reads what others wrote. True when both went well.
    bool synchronize();
    // Number of times the file was written (tests count writes with it).
    int writeCount() const { return m_writeCount; }

signals:
    void storeDidChangeExternally();

private:
    void reload();
    bool write();
    void watch();
    void fileChanged();

    QString m_path;
    QJsonObject m_values;
    QByteArray m_lastSeen;   // the file's bytes as last read or written
    bool m_dirty = false;
    bool m_unreadable = false;
    int m_writeCount = 0;
    QFileSystemWatcher m_watcher;
};
