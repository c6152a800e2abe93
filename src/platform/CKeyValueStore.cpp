#include "CKeyValueStore.h"

#include "Common/AtomicFile.h"
#include "Common/BoundedFile.h"
#include "Common/Logging.h"
#include "CUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QMetaMethod>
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
    // The folder is there from the start, for a sync tool or the user to put the file in.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    reload();
}

CKeyValueStore::~CKeyValueStore() = default;

void CKeyValueStore::connectNotify(const QMetaMethod &signal)
{
    if (m_watcher || signal != QMetaMethod::fromSignal(&CKeyValueStore::storeDidChangeExternally))
        return;
    m_watcher = std::make_unique<QFileSystemWatcher>();
    connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &CKeyValueStore::fileChanged);
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &CKeyValueStore::fileChanged);
    watch();
}

std::optional<QJsonObject> CKeyValueStore::parseDocument(const QByteArray &bytes, const DocumentCheck &check)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject values = document.object();
    // The store holds a dictionary under each key.
    for (const QJsonValue &value : values) {
        if (!value.isObject())
            return std::nullopt;
    }
    if (check && !check(values))
        return std::nullopt;
    return values;
}

bool CKeyValueStore::holdsDocument(const QString &path)
{
    const FileState state = readFile(path, {});
    return !state.unreadable && !state.bytes.isEmpty();
}

std::optional<QVariantMap> CKeyValueStore::dictionaryForKey(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject().toVariantMap();
}

void CKeyValueStore::setDocumentCheck(const DocumentCheck &check)
{
    m_check = check;
    reload();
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

CKeyValueStore::FileState CKeyValueStore::readFile(const QString &path, const DocumentCheck &check)
{
    FileState state;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return state;   // missing is empty
    // There but unreadable (no read permission, a folder, a device, too big) is kept.
    const BoundedFile::Contents contents = BoundedFile::read(path, kMaxFileSize, BoundedFile::FollowLinks);
    state.bytes = contents.bytes.value_or(QByteArray());
    const std::optional<QJsonObject> values = contents.bytes ? parseDocument(state.bytes, check) : std::nullopt;
    state.unreadable = !values;
    if (state.unreadable)
        qCInfo(lcSync) << "server list file" << path << "is not a server list:"
                       << (contents.bytes ? QStringLiteral("not a document") : contents.reason);
    state.values = values.value_or(QJsonObject());
    return state;
}

void CKeyValueStore::reload()
{
    const FileState state = readFile(m_path, m_check);
    m_values = state.values;
    m_lastSeen = state.bytes;
    m_unreadable = state.unreadable;
}

bool CKeyValueStore::writeLocked(const std::function<bool(QJsonObject &)> &change)
{
    m_lastError.clear();
    m_lastBackup.clear();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const FileLock lock(m_path + QStringLiteral(".lock"));
    if (!lock.isHeld()) {
        m_lastError = QStringLiteral("cannot lock %1.lock").arg(m_path);
        return false;
    }
    FileState state = readFile(m_path, m_check);
    m_unreadable = state.unreadable;
    if (!change(state.values))
        return true;   // nothing to write
    return write(state);
}

bool CKeyValueStore::write(const FileState &state)
{
    if (state.unreadable) {
        m_lastBackup = keepUnreadableFile();
        if (m_lastBackup.isEmpty()) {
            m_lastError = QStringLiteral("cannot keep %1 aside").arg(m_path);
            return false;
        }
    }
    const QByteArray bytes = QJsonDocument(state.values).toJson(QJsonDocument::Indented);
    m_lastError = AtomicFile::replace(m_path, bytes);
    if (!m_lastError.isEmpty()) {
        qCInfo(lcSync) << "server list file not written:" << m_lastError;
        return false;
    }
    ++m_writeCount;
    m_values = state.values;
    m_lastSeen = bytes;
    m_unreadable = false;
    watch();   // the atomic rename replaced the watched file
    return true;
}

// Someone else's file, or a damaged one: a link under the first free backup name keeps
// it (a file we may not read included); where links are not supported, a copy. Gives the
// name it is kept under, empty when it could not be kept.
QString CKeyValueStore::keepUnreadableFile() const
{
    const QByteArray from = QFile::encodeName(m_path);
    for (int number = 0; number < 1000; ++number) {
        const QString backup = m_path + QStringLiteral(".bak")
            + (number == 0 ? QString() : QStringLiteral(".%1").arg(number));
        if (::link(from.constData(), QFile::encodeName(backup).constData()) == 0)
            return backup;
        if (errno == EEXIST)
            continue;
        if (QFileInfo::exists(backup))
            continue;
        return QFile::copy(m_path, backup) ? backup : QString();
    }
    return QString();
}

void CKeyValueStore::watch()
{
    if (!m_watcher)
        return;
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    if (QFile::exists(m_path) && !m_watcher->files().contains(m_path))
        m_watcher->addPath(m_path);
}

void CKeyValueStore::fileChanged()
{
    watch();
    if (readFile(m_path, m_check).bytes == m_lastSeen)
        return;   // our own write, or a change to another file in the folder
    emit storeDidChangeExternally();
}
