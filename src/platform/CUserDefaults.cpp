#include "CUserDefaults.h"

#include "Common/AppPaths.h"
#include "Common/AtomicFile.h"
#include "Common/LocalizedStrings.h"
#include "Common/Logging.h"
#include "CKeyValueStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLockFile>
#include <QMap>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

using Values = QMap<QString, QString>;

Values valuesOf(const QSettings &settings)
{
    Values values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key).toString());
    return values;
}

// QSettings replaces its file through QSaveFile, which puts an empty or cut file in place
// when the disk fills up and still reports success. So a change is made on a copy in a
// folder of its own, the copy is read back under another name (QSettings keeps what it
// last wrote to a name in memory), and only a copy that reads back whole replaces the
// file. Returns what failed, or an empty text.
QString changeSettingsFile(const std::function<void(QSettings &)> &change)
{
    const QString path = AppPaths::settingsFile();
    QLockFile lock(path + QStringLiteral(".lock"));   // the lock QSettings itself takes
    QTemporaryDir work(path + QStringLiteral(".change-XXXXXX"));
    if (!lock.lock() || !work.isValid())
        return QStringLiteral("cannot prepare a change of %1").arg(path);
    QFile current(path);
    const QByteArray before = current.open(QIODevice::ReadOnly) ? current.readAll() : QByteArray();
    if (current.exists() && !current.isOpen())
        return QStringLiteral("cannot read %1").arg(path);
    const QString copy = work.filePath(QStringLiteral("changed.ini"));
    const QString readBack = work.filePath(QStringLiteral("read-back.ini"));
    if (const QString error = AtomicFile::replace(copy, before); !error.isEmpty())
        return error;
    Values expected;
    {
        QSettings settings(copy, QSettings::IniFormat);
        change(settings);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return QStringLiteral("cannot write %1").arg(path);
        expected = valuesOf(settings);
    }
    if (!QFile::rename(copy, readBack) || valuesOf(QSettings(readBack, QSettings::IniFormat)) != expected)
        return QStringLiteral("cannot write %1").arg(path);
    QFile changed(readBack);
    if (!changed.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot write %1").arg(path);
    return AtomicFile::replace(path, changed.readAll());
}

QString reportedChange(const QString &key, const std::function<void(QSettings &)> &change)
{
    const QString error = changeSettingsFile(change);
    if (!error.isEmpty())
        qCInfo(lcSettings) << key << "not saved:" << error;
    return error;
}

} // namespace

QVariant CUserDefaults::value(const QString &key, const QVariant &defaultValue)
{
    return QSettings(AppPaths::settingsFile(), QSettings::IniFormat).value(key, defaultValue);
}

bool CUserDefaults::setValue(const QString &key, const QVariant &value)
{
    return reportedChange(key, [&](QSettings &settings) { settings.setValue(key, value); }).isEmpty();
}

bool CUserDefaults::remove(const QString &key)
{
    return reportedChange(key, [&](QSettings &settings) { settings.remove(key); }).isEmpty();
}

namespace {

const CSetting kSettings[] = {
    {"whois/default_server", "Settings_Whois_Default_Key", CSetting::Host, "whois.iana.org"},
    {"whois/servers/apnic", "Settings_Whois_APNIC_Key", CSetting::Host, "whois.apnic.net"},
    {"whois/servers/internic", "Settings_Whois_InterNIC_Key", CSetting::Host, "whois.internic.net"},
    {"whois/servers/arin", "Settings_Whois_ARIN_Key", CSetting::Host, "whois.arin.net"},
    {"whois/servers/ripe", "Settings_Whois_RIPE_Key", CSetting::Host, "whois.ripe.net"},
    {"whois/servers/verisign", "Settings_Whois_Verisign_Key", CSetting::Host, "whois.verisign-grs.com"},
    // Where the RDAP bootstrap files (dns.json, ipv4.json, ipv6.json, asn.json) are fetched.
    {"whois/rdap_bootstrap_url", "Settings_Whois_RDAP_Bootstrap_Key", CSetting::WebAddress, "https://data.iana.org/rdap/"},
    // Built in: the file in the app home.
    {"sync/server_list_file", "Settings_Server_List_File_Key", CSetting::File, nullptr},
    {"links/store_page_url", "Settings_Store_Page_Key", CSetting::WebAddress, "https://ostrel.app/pro"},
    // None built in: without an address the app sends no start-up request.
    {"links/startup_service_url", "Settings_Startup_Service_Key", CSetting::WebAddress, ""},
};

// A host name (dot-separated labels of letters, digits and inner hyphens) or an address.
bool isHost(const QString &value)
{
    if (!QHostAddress(value).isNull())
        return true;
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    const QString name = value.endsWith(u'.') ? value.chopped(1) : value;
    if (name.isEmpty() || name.size() > 253)
        return false;
    const QStringList labels = name.split(u'.');
    return std::all_of(labels.cbegin(), labels.cend(),
                       [](const QString &part) { return label.match(part).hasMatch(); });
}

// An absolute path of a file in an existing folder.
bool isFileInFolder(const QString &value)
{
    const QFileInfo file(value);
    return QDir::isAbsolutePath(value) && !file.isDir() && file.dir().exists();
}

// The server list goes to a new file or to one that holds a server list already, never
// over someone else's file.
bool mayHoldServerList(const QString &value)
{
    return !QFileInfo(value).exists() || CKeyValueStore::holdsDocument(value);
}

bool isWebAddress(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// The strings-table key of what is wrong with a value of that kind, or empty.
QString problemWith(CSetting::Kind kind, const QString &value)
{
    switch (kind) {
    case CSetting::Host:
        return isHost(value) ? QString() : QStringLiteral("Settings_Invalid_Host_Key");
    case CSetting::File:
        if (!isFileInFolder(value))
            return QStringLiteral("Settings_Invalid_File_Key");
        return mayHoldServerList(value) ? QString() : QStringLiteral("Settings_Invalid_Server_List_Key");
    case CSetting::WebAddress:
        return isWebAddress(value) ? QString() : QStringLiteral("Settings_Invalid_Web_Address_Key");
    }
    return QString();
}

} // namespace

std::span<const CSetting> CUserDefaults::settings()
{
    return kSettings;
}

const CSetting *CUserDefaults::setting(const QString &key)
{
    for (const CSetting &entry : kSettings) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

QString CUserDefaults::builtInValue(const QString &key)
{
    const CSetting *entry = setting(key);
    if (!entry)
        return QString();
    return entry->builtIn ? QString::fromLatin1(entry->builtIn) : AppPaths::defaultServerListFile();
}

QString CUserDefaults::settingValue(const QString &key)
{
    const QString stored = value(key).toString();
    return stored.isEmpty() ? builtInValue(key) : stored;
}

QString CUserDefaults::changeSetting(const QString &key, const QString &newValue)
{
    const CSetting *entry = setting(key);
    if (!entry)
        return LocalizedStrings::format(QStringLiteral("Settings_Unknown_Key"), key);
    const QString trimmed = newValue.trimmed();
    if (!trimmed.isEmpty()) {
        if (const QString problem = problemWith(entry->kind, trimmed); !problem.isEmpty()) {
            qCDebug(lcSettings) << key << "refused:" << trimmed;
            return LocalizedStrings::format(problem, trimmed);
        }
    }
    // An empty value restores the built-in one.
    const QString error = reportedChange(key, [&](QSettings &settings) {
        if (trimmed.isEmpty())
            settings.remove(key);
        else
            settings.setValue(key, trimmed);
    });
    if (!error.isEmpty())
        return LocalizedStrings::format(QStringLiteral("Settings_Not_Saved_Key"), trimmed, error);
    qCDebug(lcSettings) << key << "set to" << trimmed;
    return QString();
}

QString CUserDefaults::storePageURL()
{
    return settingValue(QStringLiteral("links/store_page_url"));
}

QString CUserDefaults::startupServiceURL()
{
    return settingValue(QStringLiteral("links/startup_service_url"));
}

QString CUserDefaults::serverListFile()
{
    // A relative path is taken from the app home, never from wherever the program started.
    return QDir(AppPaths::home()).absoluteFilePath(settingValue(QStringLiteral("sync/server_list_file")));
}

QString CUserDefaults::defaultWhoisServer()
{
    return settingValue(QStringLiteral("whois/default_server"));
}

int CUserDefaults::whoisIdleTimeoutSeconds()
{
    return value(QStringLiteral("whois/idle_timeout_s"), 60).toInt();
}

qint64 CUserDefaults::monitorBodyLimitKiB()
{
    bool isNumber = false;
    const qint64 kib = value(QStringLiteral("monitor/body_limit_kib")).toLongLong(&isNumber);
    return isNumber && kib >= 1 && kib <= 1024 * 1024 ? kib : 1024;
}

int CUserDefaults::lanSweepIntervalMs()
{
    bool isNumber = false;
    const qint64 milliseconds = value(QStringLiteral("lan/sweep_interval_ms")).toLongLong(&isNumber);
    return isNumber ? boundedSweepIntervalMs(milliseconds) : kDefaultSweepIntervalMs;
}

int CUserDefaults::boundedSweepIntervalMs(qint64 milliseconds)
{
    return int(std::clamp<qint64>(milliseconds, kMinSweepIntervalMs, kMaxSweepIntervalMs));
}

QStringList CUserDefaults::whoisServerList()
{
    QStringList servers;
    for (const char *key : {"whois/servers/apnic", "whois/servers/internic", "whois/servers/arin",
                            "whois/servers/ripe", "whois/servers/verisign"})
        servers << settingValue(QString::fromLatin1(key));
    return servers;
}
