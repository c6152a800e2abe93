#include "CKeyValueStore.h"

#include "Common/Logging.h"
#include "CUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Holds an exclusive flock on a lock file for as long as it lives.
class FileLock
{
public:
    explicit FileLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);   // closing releases the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

CKeyValueStore *CKeyValueStore::defaultStore()
{
    static CKeyValueStore *store = new CKeyValueStore(CUserDefaults::serverListFile());
    return store;
}

CKeyValueStore::CKeyValueStore(const QString &path, QObject *parent)
    : QObject(parent), m_path(path)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CKeyValueStore::fileChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CKeyValueStore::fileChanged);
    reload();
    watch();
}

std::optional<QJsonObject> CKeyValueStore::parseDocument(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QVariantMap> CKeyValueStore::dictionaryForKey(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject().toVariantMap();
}

void CKeyValueStore::synchronize()
{
    reload();
}

bool CKeyValueStore::changeDictionary(const QString &key, const std::function<bool(QVariantMap &)> &change)
{
    return writeLocked([&](QJsonObject &values) {
        const QJsonValue stored = values.value(key);
        QVariantMap dictionary = stored.isObject() ? stored.toObject().toVariantMap() : QVariantMap();
        if (!change(dictionary))
            return false;
        values.insert(key, QJsonObject::fromVariantMap(dictionary));
        return true;
    });
}

CKeyValueStore::FileState CKeyValueStore::readFile() const
{
    FileState state;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Missing is empty; there but unreadable (no read permission, a folder) is kept.
        state.unreadable = QFileInfo::exists(m_path);
        return state;
    }
    state.bytes = file.readAll();
    const std::optional<QJsonObject> values = parseDocument(state.bytes);
    state.unreadable = !values;
    if (state.unreadable)
        qCInfo(lcSync) << "server list file" << m_path << "is not a JSON object";
    state.values = values.value_or(QJsonObject());
    return state;
}

void CKeyValueStore::reload()
{
    const FileState state = readFile();
    m_values = state.values;
    m_lastSeen = state.bytes;
}

bool CKeyValueStore::writeLocked(const std::function<bool(QJsonObject &)> &change)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const FileLock lock(m_path + QStringLiteral(".lock"));
    if (!lock.isHeld())
        return false;
    FileState state = readFile();
    if (!change(state.values))
        return true;   // nothing to write
    if (state.unreadable && !keepUnreadableFile())
        return false;
    const QByteArray bytes = QJsonDocument(state.values).toJson(QJsonDocument::Indented);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCInfo(lcSync) << "server list file" << m_path << "not written:" << file.errorString();
        return false;
    }
    ++m_writeCount;
    m_values = state.values;
    m_lastSeen = bytes;
    watch();   // the atomic rename replaced the watched file
    return true;
}

// Someone else's file, or a damaged one: a link under the first free backup name keeps
// it (a file we may not read included); where links are not supported, a copy.
bool CKeyValueStore::keepUnreadableFile() const
{
    const QByteArray from = QFile::encodeName(m_path);
    for (int number = 0; number < 1000; ++number) {
        const QString backup = m_path + QStringLiteral(".bak")
            + (number == 0 ? QString() : QStringLiteral(".%1").arg(number));
        if (::link(from.constData(), QFile::encodeName(backup).constData()) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (QFileInfo::exists(backup))
            continue;
        return QFile::copy(m_path, backup);
    }
    return false;
}

void CKeyValueStore::watch()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFile::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
}

void CKeyValueStore::fileChanged()
{
    watch();
    QFile file(m_path);
    const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (now == m_lastSeen)
        return;   // our own write, or a change to another file in the folder
    emit storeDidChangeExternally();
}
