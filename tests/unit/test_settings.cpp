// The settings a user may change: the same checks for the app's settings page and for
// `ostrel-cli settings`, stored at once in the settings file.
#include "platform/CUserDefaults.h"
#include "support/TempHome.h"

#include <QDir>
#include <QProcess>

namespace {

using SettingsTest = TempHomeTest;

QString runCli(const QStringList &args, int *exitCode)
{
    QProcess cli;
    cli.start(OSTREL_CLI, args);
    cli.waitForFinished(20000);
    *exitCode = cli.exitCode();
    return QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
}

} // namespace

TEST_F(SettingsTest, ValuesAreCheckedByKind)
{
    struct Case
    {
        const char *key;
        QString value;
        bool accepted;
    };
    const QString folder = home();
    for (const auto &[name, bytes] : {std::pair{"/other.json", R"({"server_list": [1]})"},
                                      std::pair{"/list.json", R"({"server_list": {}})"}}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const Case cases[] = {
        {"whois/default_server", "whois.example.net", true},
        {"whois/default_server", "192.0.2.7", true},
        {"whois/default_server", "2001:db8::43", true},
        {"whois/default_server", "  whois.example.net  ", true},   // blanks dropped
        {"whois/servers/ripe", "whois.ripe.net.", true},
        {"whois/servers/ripe", "who is.example", false},
        {"whois/servers/ripe", "-bad.example", false},
        {"whois/servers/ripe", "whois..example", false},
        {"whois/servers/arin", QString(300, u'a'), false},
        {"sync/server_list_file", folder + "/servers.json", true},
        {"sync/server_list_file", "servers.json", false},                    // relative
        {"sync/server_list_file", folder + "/missing/servers.json", false},   // no such folder
        {"sync/server_list_file", folder, false},                            // a folder
        {"sync/server_list_file", "/etc/passwd", false},                     // someone else's file
        {"sync/server_list_file", folder + "/other.json", false},            // JSON, not a server list
        {"sync/server_list_file", folder + "/list.json", true},              // a server list
        {"links/store_page_url", "https://store.example/app", true},
        {"links/store_page_url", "ftp://store.example/app", false},
        {"links/store_page_url", "https://", false},
        {"links/store_page_url", "store.example", false},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        const QString before = CUserDefaults::settingValue(key);
        const QString problem = CUserDefaults::changeSetting(key, c.value);
        EXPECT_EQ(problem.isEmpty(), c.accepted) << c.key << " " << c.value.toStdString();
        EXPECT_EQ(CUserDefaults::settingValue(key), c.accepted ? c.value.trimmed() : before)
            << c.key << " " << c.value.toStdString();
    }
    EXPECT_FALSE(CUserDefaults::changeSetting("no/such/key", "x").isEmpty());
}

TEST_F(SettingsTest, StoredSettingsTakeEffectAndEmptyRestoresTheBuiltInValue)
{
    ASSERT_TRUE(CUserDefaults::changeSetting("whois/servers/apnic", "whois.mirror.example").isEmpty());
    ASSERT_TRUE(CUserDefaults::changeSetting("whois/default_server", "whois.first.example").isEmpty());
    EXPECT_EQ(CUserDefaults::whoisServerList().constFirst(), "whois.mirror.example");
    EXPECT_EQ(CUserDefaults::whoisServerList().size(), 5);
    EXPECT_EQ(CUserDefaults::defaultWhoisServer(), "whois.first.example");

    ASSERT_TRUE(CUserDefaults::changeSetting("whois/servers/apnic", "").isEmpty());
    EXPECT_EQ(CUserDefaults::whoisServerList().constFirst(), "whois.apnic.net");
    EXPECT_EQ(CUserDefaults::serverListFile(), CUserDefaults::builtInValue("sync/server_list_file"));
}

TEST_F(SettingsTest, CommandLineUsesTheSameChecks)
{
    int exitCode = -1;
    QString output = runCli({"settings", "whois/servers/arin", "whois.arin.example"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_EQ(output.trimmed(), "whois/servers/arin = whois.arin.example");
    EXPECT_EQ(CUserDefaults::settingValue("whois/servers/arin"), "whois.arin.example");

    output = runCli({"settings", "links/store_page_url", "not a url"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(output.contains("not a url")) << output.toStdString();
    EXPECT_EQ(CUserDefaults::storePageURL(), "https://ostrel.app/pro");

    output = runCli({"settings", "nothing/here"}, &exitCode);
    EXPECT_EQ(exitCode, 2);
    output = runCli({"settings"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output.count('\n'), int(CUserDefaults::settings().size()));
}

TEST_F(SettingsTest, SubsystemLogsAreSilentUntilSwitchedOn)
{
    const auto settingsLog = [](const QString &rules) {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_MESSAGE_PATTERN", "%{category}: %{message}");
        if (rules.isEmpty())
            environment.remove("QT_LOGGING_RULES");
        else
            environment.insert("QT_LOGGING_RULES", rules);
        cli.setProcessEnvironment(environment);
        cli.start(OSTREL_CLI, {"settings", "whois/servers/arin", "whois.arin.example"});
        cli.waitForFinished(20000);
        return QString::fromUtf8(cli.readAllStandardError());
    };
    EXPECT_FALSE(settingsLog({}).contains("ostrel.settings"));
    EXPECT_TRUE(settingsLog("ostrel.settings.debug=true").contains("ostrel.settings: \"whois/servers/arin\" set to"));
}
