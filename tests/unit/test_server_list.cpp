#include "AppVersion.h"
#include "core/CAppDelegate.h"
#include "core/CDataSyncWrapper.h"
#include "platform/CKeyValueStore.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>

namespace {

class ServerListTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        path = home() + "/sync/server_list.json";
        openStore();
    }
    void TearDown() override
    {
        CDataSyncWrapper::setStore(nullptr);
        TempHomeTest::TearDown();
    }
    void openStore()
    {
        store = std::make_unique<CKeyValueStore>(path);
        CDataSyncWrapper::setStore(store.get());
    }
    void writeFile(const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static CServerItem server(const QString &host, const QString &port = QString(),
                              const QString &name = QString())
    {
        CServerItem item;
        item.updateServerURL(host);
        item.strServerPort = port;
        item.strServerName = name;
        return item;
    }

    QString path;
    std::unique_ptr<CKeyValueStore> store;
};

} // namespace

TEST_F(ServerListTest, FirstServerOfAFreshInstall)
{
    EXPECT_TRUE(CDataSyncWrapper::getAllServers().isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    CDataSyncWrapper::addOneServer(server("example.org", "", "Example"));
    const QJsonObject stored = QJsonDocument::fromJson(fileBytes()).object();
    const QJsonObject list = stored.value("server_list").toObject();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.value("example.org").toObject(),
              (QJsonObject{{"host_url", "example.org"}, {"host_port", ""}, {"host_name", "Example"}}));
}

TEST_F(ServerListTest, AddingAKnownHostReplacesItsEntry)
{
    CDataSyncWrapper::addOneServer(server("example.org", "80", "Old"));
    CDataSyncWrapper::addOneServer(server("example.org", "20-25", "New"));
    const ServerMap all = CDataSyncWrapper::getAllServers();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first()->strServerName, "New");
    EXPECT_EQ(all.first()->strServerPort, "20-25");
    EXPECT_EQ(all.first()->nServerPortType, 2);
}

TEST_F(ServerListTest, ReadingStoredEntries)
{
    writeFile(R"({"server_list": {
        "k1": {"host_url": "a.example", "host_port": "22", "host_name": ""},
        "k2": {"host_url": "b.example", "host_name": "Bee", "whois_server": "whois.example"},
        "k3": {"host_port": "80"}
    }, "other_key": {"kept": true}})");
    openStore();
    const ServerMap all = CDataSyncWrapper::getAllServers();
    ASSERT_EQ(all.size(), 2);   // entries without a host cannot be keyed
    EXPECT_EQ(all["a.example"]->strServerName, "a.example");
    EXPECT_EQ(all["a.example"]->strWhoisServer, "");
    EXPECT_EQ(all["a.example"]->serverPort(), 22u);
    EXPECT_EQ(all["b.example"]->strServerName, "Bee");
    EXPECT_EQ(all["b.example"]->strWhoisServer, "whois.example");
    EXPECT_TRUE(all["b.example"]->strServerPort.isNull());

    // Writing the list back keeps the store's other keys.
    CDataSyncWrapper::addOneServer(server("c.example"));
    EXPECT_TRUE(QJsonDocument::fromJson(fileBytes()).object().contains("other_key"));
}

TEST_F(ServerListTest, RemovingSeveralServersWritesOnce)
{
    for (const char *host : {"a", "b", "c"})
        CDataSyncWrapper::addOneServer(server(host));
    const int writes = store->writeCount();
    const ServerMap all = CDataSyncWrapper::getAllServers();
    auto missing = std::make_shared<CServerItem>(server("not-there"));
    CDataSyncWrapper::removeServers({all["a"], all["c"], missing});
    EXPECT_EQ(store->writeCount(), writes + 1);
    EXPECT_EQ(CDataSyncWrapper::getAllServers().keys(), QStringList{"b"});
}

// Anything but a server list, a damaged one, one of the wrong shape or not a file at all,
// reads as empty, is said to be unreadable, and is kept as ".bak" by the next change.
TEST_F(ServerListTest, ForeignFileIsEmptyAndKeptUntilTheListChanges)
{
    const QByteArray foreign[] = {
        "{ not json",
        "[1, 2, 3]",
        "",
        R"({"server_list": [{"host_url": "a.example", "host_port": "22"}]})",
        R"({"server_list": {"a.example": "a.example"}})",
        R"({"server_list": {"5": {"host_url": 5, "host_port": "22"}}})",
        R"({"server_list": {"a.example": {"host_url": "a.example", "host_port": 22}}})",
    };
    for (const QByteArray &bytes : foreign) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(bytes);
        QFile::remove(path + ".bak");
        openStore();
        EXPECT_TRUE(CDataSyncWrapper::getAllServers().isEmpty());
        EXPECT_TRUE(CDataSyncWrapper::isListUnreadable());
        store->synchronize();
        EXPECT_EQ(fileBytes(), bytes);   // not overwritten by a mere sync

        ASSERT_TRUE(CDataSyncWrapper::addOneServer(server("example.org")));
        EXPECT_EQ(CDataSyncWrapper::getAllServers().keys(), QStringList{"example.org"});
        EXPECT_FALSE(CDataSyncWrapper::isListUnreadable());
        EXPECT_EQ(store->lastBackup(), path + ".bak");
        QFile backup(path + ".bak");
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), bytes);
    }
}

// A link to a device or a file past the size limit is never read whole, nor written to.
TEST_F(ServerListTest, ListFileThatIsNotARegularFileIsNotRead)
{
    ASSERT_TRUE(QFile::link("/dev/zero", path));
    openStore();
    EXPECT_TRUE(CDataSyncWrapper::isListUnreadable());
    EXPECT_FALSE(CDataSyncWrapper::addOneServer(server("example.org")));
    EXPECT_TRUE(store->lastError().contains("/dev/zero")) << store->lastError().toStdString();

    QFile::remove(path);
    QFile::remove(path + ".bak");
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(CKeyValueStore::kMaxFileSize + 1));   // sparse: takes no room
    big.close();
    openStore();
    EXPECT_TRUE(CDataSyncWrapper::isListUnreadable());
}

TEST_F(ServerListTest, ChangeByAnotherProcessBecomesVisible)
{
    CDataSyncWrapper::addOneServer(server("mine.example"));
    qputenv("OSTREL_HOME", home().toUtf8());
    // The command line tool is the other process; it uses the same list file.
    QSettings(home() + "/settings.ini", QSettings::IniFormat).setValue("sync/server_list_file", path);

    CAppDelegate delegate;
    QObject::connect(store.get(), &CKeyValueStore::storeDidChangeExternally, &delegate,
                     &CAppDelegate::storeDidChange);
    QSignalSpy changed(store.get(), &CKeyValueStore::storeDidChangeExternally);

    QProcess cli;
    cli.start(OSTREL_CLI, {"servers", "add", "theirs.example", "--name", "Theirs"});
    ASSERT_TRUE(cli.waitForFinished(20000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    ASSERT_TRUE(waitFor([&] { return changed.count() > 0; }));
    const ServerMap all = CDataSyncWrapper::getAllServers();
    EXPECT_EQ(all.keys(), (QStringList{"mine.example", "theirs.example"}));
    EXPECT_EQ(all["theirs.example"]->strServerName, "Theirs");
}

// ostrel-cli about itself: the usage of one command or of all, and the version, on
// standard output with status 0, without touching the store; a bad call gets status 2.
TEST_F(TempHomeTest, CommandLineHelpAndVersion)
{
    struct Case
    {
        QStringList args;
        int status;
        const char *output;
    };
    const Case cases[] = {
        {{"--version"}, 0, "ostrel-cli " OSTREL_VERSION_STRING " (build "},
        {{"--help"}, 0, "usage: ostrel-cli [--yes] COMMAND [ARGS]\n"},
        {{"history", "--help"}, 0, "usage: ostrel-cli history [--json]\n"},
        {{"servers", "-h"}, 0, "usage: ostrel-cli servers list [--search TEXT] [--json]\n"},
        {{"ping", "127.0.0.1", "--help"}, 0, "usage: ostrel-cli ping HOST [--count N] [--interval S] [--size B] [--timeout S] [--save] [--json]\n"},
        {{"whois", "--help"}, 0, "usage: ostrel-cli whois QUERY [--server S | --rdap] [--save] [--json]\n"},
        {{"nonsense", "--help"}, 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess cli;
        cli.start(OSTREL_CLI, c.args);
        ASSERT_TRUE(cli.waitForFinished(20000));
        EXPECT_EQ(cli.exitCode(), c.status);
        EXPECT_TRUE(cli.readAllStandardOutput().startsWith(c.output));
    }
    EXPECT_FALSE(QFile::exists(home() + "/Documents/ostrel.db"));
}
