#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

// A setting the user may change, with the kind of value it takes.
struct CSetting
{
    enum Kind { Host, File, WebAddress };
    const char *key;        // its key in the settings file
    const char *labelKey;   // its name in the strings table
    Kind kind;
    const char *builtIn;    // its value until the user sets one; nullptr when computed
};

// The user defaults: an INI file in the app home. Settings with a built-in value
// (addresses of outside services, the server list file) are read through here, so a
// user can change them without a new build.
class CUserDefaults
{
public:
    static QVariant value(const QString &key, const QVariant &defaultValue = {});
    // Both false, leaving the file as it was, when the change could not be saved.
    static bool setValue(const QString &key, const QVariant &value);
    static bool remove(const QString &key);

    // Settings and their built-in values.
    static QString storePageURL();
    // The start-up service's address; empty (the built-in value) when there is none.
    static QString startupServiceURL();
    static QString serverListFile();
    // The whois server asked first when the user names none; its answer may refer on.
    static QString defaultWhoisServer();
    // Seconds a whois server may keep the connection open without sending anything
    // before the query fails.
    static int whoisIdleTimeoutSeconds();
    // How much of an answer's body a monitor check reads and judges, in KiB: the rest is
    // not fetched. 1024 unless set to a whole number from 1 to 1048576.
    static qint64 monitorBodyLimitKiB();
    // Milliseconds between the probes of a LAN sweep: the default unless set to a whole
    // number, which is kept within the bounds.
    static constexpr int kDefaultSweepIntervalMs = 100;
    static constexpr int kMinSweepIntervalMs = 2;
    static constexpr int kMaxSweepIntervalMs = 10000;
    static int lanSweepIntervalMs();
    static int boundedSweepIntervalMs(qint64 milliseconds);
    // The whois servers offered in the Whois screen's list, in order: APNIC, InterNIC,
    // ARIN, RIPE NCC and the Verisign global registry.
    static QStringList whoisServerList();

    // The settings a user may change, in the order the settings page shows them.
    static std::span<const CSetting> settings();
    static const CSetting *setting(const QString &key);
    static QString settingValue(const QString &key);
    static QString builtInValue(const QString &key);
    // Checks and stores a setting's new value (blanks around it dropped); an empty value
    // restores the built-in one. Returns the text saying why the value was refused or
    // could not be saved, or an empty string when stored.
    static QString changeSetting(const QString &key, const QString &value);
};
