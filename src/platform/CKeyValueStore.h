#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The key-value store that follows the user between machines: one JSON object in a
// file whose path is a setting, so it can live in a folder that a sync tool shares.
// Several processes may share the file: every write re-reads it under an exclusive lock
// ("<file>.lock", flock) and replaces it atomically, so no process loses another's
// change and readers always see a whole document. A file that exists but cannot be read
// or is not a JSON object reads as empty and is kept, as the first free name of
// "<file>.bak", "<file>.bak.1", "<file>.bak.2", …, when the first write replaces it.
// A change made to the file from elsewhere is announced by storeDidChangeExternally; the
// file is watched only from the first connection to that signal, so a process that does
// not listen (a short command) keeps no file watch.
class QFileSystemWatcher;

class CKeyValueStore : public QObject
{
    Q_OBJECT
public:
    static CKeyValueStore *defaultStore();

    explicit CKeyValueStore(const QString &path, QObject *parent = nullptr);
    ~CKeyValueStore() override;

    QString path() const { return m_path; }
    // The dictionary stored under key; nothing when absent or not a dictionary.
    std::optional<QVariantMap> dictionaryForKey(const QString &key) const;
    // Reads in what others wrote (every change is written at once).
    void synchronize();
    // Read-modify-write of one key under the file lock: change gets the dictionary as the
    // file holds it now (empty when absent) and returns false to leave the file as it is.
    // False only when a change could not be written.
    bool changeDictionary(const QString &key, const std::function<bool(QVariantMap &)> &change);
    // Number of times the file was written (tests count writes with it).
    int writeCount() const { return m_writeCount; }
    // Whether the file, as last read, exists but could not be read or is not a document.
    bool isUnreadable() const { return m_unreadable; }
    // The name under which the last write kept an unreadable file; empty when none.
    QString lastBackup() const { return m_lastBackup; }
    // Why the last write failed; empty after a successful one.
    QString lastError() const { return m_lastError; }

    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    // What the user of the store asks of its values beyond being dictionaries.
    using DocumentCheck = std::function<bool(const QJsonObject &)>;
    // A file whose values fail check counts as unreadable from now on.
    void setDocumentCheck(const DocumentCheck &check);
    // The top-level object of the file's bytes; nothing when they are not a document: a
    // JSON object with a dictionary (an object) under each key, that passes check.
    static std::optional<QJsonObject> parseDocument(const QByteArray &bytes, const DocumentCheck &check = {});
    // Whether path holds a document that reads whole (a file the store may replace).
    static bool holdsDocument(const QString &path);

signals:
    void storeDidChangeExternally();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    struct FileState
    {
        QJsonObject values;
        QByteArray bytes;
        bool unreadable = false;   // exists, but cannot be opened or parsed
    };
    static FileState readFile(const QString &path, const DocumentCheck &check);
    void reload();
    bool writeLocked(const std::function<bool(QJsonObject &)> &change);
    bool write(const FileState &state);
    QString keepUnreadableFile() const;
    void watch();
    void fileChanged();

    QString m_path;
    QJsonObject m_values;
    QByteArray m_lastSeen;   // the file's bytes as last read or written
    int m_writeCount = 0;
    bool m_unreadable = false;
    QString m_lastBackup;
    QString m_lastError;
    DocumentCheck m_check;
    std::unique_ptr<QFileSystemWatcher> m_watcher;   // made for the first listener
};
