#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The user defaults: an INI file in the app home. Settings with a built-in value
// (addresses of outside services, the server list file) are read through here, so a
// user can change them without a new build.
class CUserDefaults
{
public:
    static QVariant value(const QString &key, const QVariant &defaultValue = {});
    static void setValue(const QString &key, const QVariant &value);
    static void remove(const QString &key);

    // Settings and their built-in values.
    static QString storePageURL();
    static QString serverListFile();
    // The whois server asked first when the user names none; its answer may refer on.
    static QString defaultWhoisServer();
    // Seconds a whois server may keep the connection open without sending anything
    // before the query fails.
    static int whoisIdleTimeoutSeconds();
    // The whois servers offered in the Whois screen's list, in order: APNIC, InterNIC,
    // ARIN, RIPE NCC and the Verisign global registry.
    static QStringList whoisServerList();
};
