// Every file the app replaces whole (the server list, the settings, the secure store)
// keeps its old content when the disk is full, and the failure is said.
#include "platform/CSecureStore.h"
#include "support/CliProcess.h"
#include "support/FullDiskHome.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

class FullDiskTest : public FullDiskHomeTest
{
protected:
    QString serverList() const { return home() + "/server_list.json"; }
    static void run(const QStringList &args)
    {
        const CliResult result = runCli(args);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
    }
};

} // namespace

TEST_F(FullDiskTest, ServerListChangesFailAndKeepTheList)
{
    run({"servers", "add", "kept.example", "--port", "22", "--name", "Kept"});
    run({"servers", "add", "other.example"});
    const QByteArray before = readFile(serverList());
    fill();

    const QList<QStringList> changes = {
        {"servers", "add", "new.example"},
        {"servers", "edit", "Kept", "--port", "80"},
        {"servers", "remove", "other.example"},
        {"ping", "127.0.0.1", "--count", "1", "--save"},
    };
    for (const QStringList &change : changes) {
        SCOPED_TRACE(change.join(' ').toStdString());
        const CliResult result = runCli(change);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(serverList())) << result.err.toStdString();
        EXPECT_EQ(readFile(serverList()), before);
    }
    EXPECT_FALSE(QFile::exists(serverList() + ".bak"));

    drain();
    run({"servers", "add", "new.example"});
    EXPECT_TRUE(QJsonDocument::fromJson(readFile(serverList())).object().value("server_list").toObject().contains("new.example"));
}

TEST_F(FullDiskTest, SettingsChangeFailsAndKeepsTheSettings)
{
    run({"settings", "whois/default_server", "whois.example.net"});
    const QByteArray before = readFile(home() + "/settings.ini");
    fill();

    const CliResult result = runCli({"settings", "whois/default_server", "whois.other.net"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("settings.ini")) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains("whois.other.net")) << result.out.toStdString();
    EXPECT_EQ(readFile(home() + "/settings.ini"), before);
    EXPECT_TRUE(runCli({"settings"}).out.contains("whois/default_server = whois.example.net"));
}

TEST_F(FullDiskTest, SecureStoreKeepsItsValues)
{
    ASSERT_TRUE(CSecureStore::setValue("FirstTime", "3"));
    fill();
    EXPECT_FALSE(CSecureStore::setValue("FirstTime", "5"));
    EXPECT_EQ(CSecureStore::valueForKey("FirstTime"), std::optional<QString>("3"));
}
