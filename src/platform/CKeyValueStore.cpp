#include "CKeyValueStore.h"

#include "Common/Logging.h"
#include "CUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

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

std::optional<QVariantMap> CKeyValueStore::dictionaryForKey(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject().toVariantMap();
}

void CKeyValueStore::setDictionary(const QVariantMap &dictionary, const QString &key)
{
    m_values.insert(key, QJsonObject::fromVariantMap(dictionary));
    m_dirty = true;
}

bool CKeyValueStore::synchronize()
{
    const bool written = !m_dirty || write();
    reload();
    return written;
}

void CKeyValueStore::reload()
{
    if (m_dirty)
        return;   // our own changes win until they are written
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_values = {};
        m_lastSeen.clear();
        m_unreadable = false;
        return;
    }
    m_lastSeen = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_lastSeen, &error);
    m_unreadable = error.error != QJsonParseError::NoError || !document.isObject();
    if (m_unreadable)
        qCInfo(lcSync) << "server list file" << m_path << "is not a JSON object:" << error.errorString();
    m_values = m_unreadable ? QJsonObject() : document.object();
}

bool CKeyValueStore::write()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (m_unreadable) {
        // Someone else's file, or a damaged one: keep it rather than overwrite it.
        const QString backup = m_path + QStringLiteral(".bak");
        QFile::remove(backup);
        if (!QFile::copy(m_path, backup))
            return false;
    }
    const QByteArray bytes = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCInfo(lcSync) << "server list file" << m_path << "not written:" << file.errorString();
        return false;
    }
    ++m_writeCount;
    m_dirty = false;
    m_unreadable = false;
    m_lastSeen = bytes;
    watch();   // the atomic rename replaced the watched file
    return true;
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
