#include "CUserDefaults.h"

#include "Common/AppPaths.h"

#include <QDir>
#include <QSettings>

QVariant CUserDefaults::value(const QString &key, const QVariant &defaultValue)
{
    return QSettings(AppPaths::settingsFile(), QSettings::IniFormat).value(key, defaultValue);
}

void CUserDefaults::setValue(const QString &key, const QVariant &value)
{
    QSettings(AppPaths::settingsFile(), QSettings::IniFormat).setValue(key, value);
}

void CUserDefaults::remove(const QString &key)
{
    QSettings(AppPaths::settingsFile(), QSettings::IniFormat).remove(key);
}

QString CUserDefaults::storePageURL()
{
    return value(QStringLiteral("links/store_page_url"),
                 QStringLiteral("https://ostrel.app/pro")).toString();
}

QString CUserDefaults::serverListFile()
{
    const QString path = value(QStringLiteral("sync/server_list_file")).toString();
    if (path.isEmpty())
        return AppPaths::defaultServerListFile();
    // A relative path is taken from the app home, never from wherever the program started.
    return QDir(AppPaths::home()).absoluteFilePath(path);
}

QString CUserDefaults::defaultWhoisServer()
{
    return value(QStringLiteral("whois/default_server"), QStringLiteral("whois.iana.org")).toString();
}

int CUserDefaults::whoisIdleTimeoutSeconds()
{
    return value(QStringLiteral("whois/idle_timeout_s"), 60).toInt();
}

QStringList CUserDefaults::whoisServerList()
{
    static const std::pair<const char *, const char *> kServers[] = {
        {"whois/servers/apnic", "whois.apnic.net"},
        {"whois/servers/internic", "whois.internic.net"},
        {"whois/servers/arin", "whois.arin.net"},
        {"whois/servers/ripe", "whois.ripe.net"},
        {"whois/servers/verisign", "whois.verisign-grs.com"},
    };
    QStringList servers;
    for (const auto &[key, host] : kServers)
        servers << value(QString::fromLatin1(key), QString::fromLatin1(host)).toString();
    return servers;
}
