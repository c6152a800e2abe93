// One home shared by several processes, damaged or locked files, and what the command
// line says about them: every failure is reported with a non-zero exit, nothing is
// overwritten without a backup, and stored texts reach the terminal escaped.
#include "Common/LocalizedStrings.h"
#include "core/CDatabaseWrapper.h"
#include "core/CPortListParser.h"
#include "support/CliProcess.h"
#include "support/LocalNames.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Whether err holds the failed-save alert for path or a file under it.
bool saysFailedSave(const QString &err, const QString &path)
{
    const QString text = LocalizedStrings::text(QStringLiteral("Alert_Save_Failed_Key"));
    return err.contains(text.section(QStringLiteral("%1"), 0, 0) + path);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SharedHomeTest : public TempHomeTest
{
protected:
    QString documents() const { return home() + "/Documents"; }
    QString database() const { return documents() + "/ostrel.db"; }
    QString serverList() const { return home() + "/server_list.json"; }
    QString logRoot() const { return documents() + "/.log"; }
    static QStringList addServer(const QString &host) { return {"servers", "add", host}; }

    QJsonObject storedServers() const
    {
        return QJsonDocument::fromJson(readFile(serverList())).object().value("server_list").toObject();
    }
    // The folders under .log: one per task whose log was made.
    qsizetype logFolderCount() const
    {
        return QDir(logRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    }
    // Hands the home to the unprivileged user, so that its file modes apply to it.
    void giveHomeAway() const
    {
        if (::geteuid() != 0)
            return;
        QDir::root().mkpath(home());
        ASSERT_EQ(QProcess::execute("chown", {"-R", "65534:65534", home()}), 0);
    }
};

} // namespace

TEST(PortListParser, RulesOfThePortList)
{
    const struct
    {
        const char *text;
        std::vector<CPortRange> entries;   // empty: invalid
    } cases[] = {
        {"80", {{false, 80, 80}}},
        {"1-1024", {{true, 1, 1024}}},
        {"21,22,80-90,443", {{false, 21, 21}, {false, 22, 22}, {true, 80, 90}, {false, 443, 443}}},
        {"80,", {{false, 80, 80}}},
        {"80,,81", {{false, 80, 80}, {false, 81, 81}}},
        {"80\xEF\xBC\x8C" "81", {{false, 80, 80}, {false, 81, 81}}},   // full-width comma
        {"00080,80,80-90,80-90", {{false, 80, 80}, {true, 80, 90}}},    // duplicates once
        {"65535", {{false, 65535, 65535}}},
        {"", {}},
        {",80", {}},
        {",", {}},
        {"0", {}},
        {"65536", {}},
        {"000080", {}},
        {"80-80", {}},
        {"5-1", {}},
        {"a-b", {}},
        {"1-2-3", {}},
        {"1,,2,x", {}},
        {" 80", {}},
        {"80 ", {}},
        {"-80", {}},
        {"80-", {}},
        {"+80", {}},
        {"\xD9\xA8\xD9\xA0", {}},   // Arabic-Indic digits are not decimal ports here
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto entries = CPortListParser::parse(QString::fromUtf8(c.text));
        if (c.entries.empty())
            EXPECT_FALSE(entries);
        else
            EXPECT_EQ(entries.value_or(std::vector<CPortRange>()), c.entries);
    }
    // A long list is read whole: 10,000 distinct ports.
    QStringList many;
    for (int port = 1; port <= 10000; ++port)
        many << QString::number(port);
    EXPECT_EQ(CPortListParser::parse(many.join(',')).value_or(std::vector<CPortRange>()).size(), 10000u);
}

TEST_F(SharedHomeTest, UsageFailuresCreateNoFiles)
{
    const QString fresh = home() + "/not-yet";
    qputenv("OSTREL_HOME", fresh.toUtf8());
    const QList<QStringList> usages = {
        {"servers", "add", "example.org", "--port", "99999"},
        {"servers", "add", "example.org", "--port", "a-b"},
        {"servers", "add", "example.org", "--port", "1,,2,x"},
        {"servers", "add", "  "},
        {"servers", "add"},
        {"servers", "frobnicate"},
        {"history", "extra"},
        {"ping", "  "},
        {"ping", "127.0.0.1", "--count", "0"},
        {"traceroute", "\t"},
        {"traceroute"},
        {"dns", " "},
        {"whois", " "},
        {"nonsense"},
    };
    for (const QStringList &args : usages) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(runCli(args).status, 2);
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
    const CliResult badPort = runCli({"servers", "add", "example.org", "--port", "5-1"});
    EXPECT_TRUE(badPort.err.contains(LocalizedStrings::text("RecentTaskView_Port_Error_Key")));
}

TEST_F(SharedHomeTest, ValidPortListsAreSaved)
{
    ASSERT_EQ(runCli({"servers", "add", "a.example", "--port", "22,80-90"}).status, 0);
    ASSERT_EQ(runCli({"servers", "add", "b.example", "--port", ""}).status, 0);
    EXPECT_EQ(storedServers().value("a.example").toObject().value("host_port").toString(), "22,80-90");
    EXPECT_EQ(storedServers().value("b.example").toObject().value("host_port").toString(), "");
}

TEST_F(SharedHomeTest, StoredTextsReachTheTerminalEscaped)
{
    const QString name = QStringLiteral("x\x1b]0;pwned\x07 \x9b" "2J");
    ASSERT_EQ(runCli({"servers", "add", "evil.example", "--name", name}).status, 0);
    const CliResult list = runCli({"servers", "list"});
    EXPECT_TRUE(list.out.contains(QStringLiteral("\\e]0;pwned\\x07 \\u009b2J"))) << list.out.toStdString();

    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    ASSERT_TRUE(CDatabaseWrapper::insertTaskItemWithURL(QStringLiteral("h\x1b[2J\x08\r.example"), "",
                                                        TaskTypePing, 0, {}));
    const CliResult history = runCli({"history"});
    EXPECT_TRUE(history.out.contains(QStringLiteral("h\\e[2J\\x08\\x0d.example"))) << history.out.toStdString();

    for (const CliResult &result : {list, history}) {
        for (const char16_t raw : {u'\x1b', u'\x07', u'\x08', u'\r', u'\x9b'})
            EXPECT_FALSE(result.out.contains(QChar(raw)));
    }
}

TEST_F(SharedHomeTest, ToolExitCodes)
{
    // Every failure text of whois is a failure; nothing listens on loopback's port 43.
    for (const QString &server : {kUnresolvable, QStringLiteral("127.0.0.1")}) {
        const CliResult whois = runCli({"whois", "example.org", "--server", server});
        EXPECT_EQ(whois.status, 1) << whois.out.toStdString();
    }
    const CliResult unresolved = runCli({"traceroute", kUnresolvable});
    EXPECT_EQ(unresolved.status, 1);
    EXPECT_TRUE(unresolved.out.contains("Invalid host name or IP address."));
    // No probe can be sent to a link-local address on lo: the trace fails at hop 1.
    const CliResult unsent = runCli({"traceroute", "fe80::1%lo"});
    EXPECT_EQ(unsent.status, 1);
    EXPECT_TRUE(unsent.out.endsWith("packets\nNetwork is unreachable\n")) << unsent.out.toStdString();
}

// Another process holds the database's write lock: a command waits for it, and fails
// with the message when it is held past the time-out (5 s).
TEST_F(SharedHomeTest, LockedDatabase)
{
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
    SQLite::Database holder(database().toStdString(), SQLite::OPEN_READWRITE);
    const auto pingWhileLocked = [&](int holdMs) {
        holder.exec("BEGIN IMMEDIATE");
        QTimer::singleShot(holdMs, [&] { holder.exec("COMMIT"); });
        QProcess cli;
        cli.start(OSTREL_CLI, {"ping", "127.0.0.1", "--count", "1"});
        EXPECT_TRUE(waitFor([&] {
            return cli.state() == QProcess::NotRunning && sqlite3_get_autocommit(holder.getHandle()) != 0;
        }, 30000));
        return CliResult{cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                         QString::fromUtf8(cli.readAllStandardError())};
    };

    const CliResult waited = pingWhileLocked(1500);
    EXPECT_FALSE(saysFailedSave(waited.err, database())) << waited.err.toStdString();
    ASSERT_EQ(CDatabaseWrapper::taskItemList()->size(), 1u);
    EXPECT_EQ(logFolderCount(), 1);

    const CliResult gaveUp = pingWhileLocked(7000);
    EXPECT_NE(gaveUp.status, 0);
    EXPECT_TRUE(saysFailedSave(gaveUp.err, database())) << gaveUp.err.toStdString();
    EXPECT_EQ(CDatabaseWrapper::taskItemList()->size(), 1u);
    EXPECT_EQ(logFolderCount(), 1);   // the unstored run wrote no log
}

// Damaged, locked-down or misplaced files: the command says which file it could not
// write and fails, and what was there is still there.
TEST_F(SharedHomeTest, DamagedStates)
{
    const QByteArray junk = QByteArray::fromHex("8badf00ddeadbeef0102030405060708") + QByteArray(600, '\x5a');
    const QStringList ping = {"ping", "127.0.0.1", "--count", "1"};
    const auto withDocuments = [&](const std::function<void()> &damage) {
        return [&, damage] {
            QDir().mkpath(documents());
            damage();
        };
    };
    const struct
    {
        const char *what;
        std::function<void()> damage;
        QStringList command;
        QString unwritable;   // the path the message names
        bool unprivileged;    // file modes must apply
    } cases[] = {
        {"database of random bytes", withDocuments([&] { writeBytes(database(), junk); }), ping, database(), false},
        {"database is a folder", [&] { QDir().mkpath(database()); }, ping, database(), false},
        {"database read-only", withDocuments([&] {
             writeBytes(database(), {});
             ::chmod(qPrintable(database()), 0444);
         }), ping, database(), true},
        {"Documents not writable", withDocuments([&] { ::chmod(qPrintable(documents()), 0555); }), ping,
         database(), true},
        {"log folder not writable", [&] {
             QDir().mkpath(logRoot());
             ::chmod(qPrintable(logRoot()), 0555);
         }, ping, logRoot(), true},
        {"server list is a folder", [&] { QDir().mkpath(serverList()); }, addServer("new.example"), serverList(), false},
        {"home not writable, servers add", [&] { ::chmod(qPrintable(home()), 0555); }, addServer("new.example"),
         serverList(), true},
        {"home not writable, ping", [&] { ::chmod(qPrintable(home()), 0555); }, ping, database(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(qPrintable(home()), 0700);
        ASSERT_EQ(QProcess::execute("rm", {"-rf", documents(), serverList()}), 0);
        c.damage();
        giveHomeAway();
        const bool hadDatabase = QFileInfo(database()).isFile();
        const QByteArray before = readFile(database());
        CliOptions options;
        options.unprivileged = c.unprivileged;
        const CliResult result = runCli(c.command, options);
        EXPECT_NE(result.status, 0);
        EXPECT_TRUE(saysFailedSave(result.err, c.unwritable)) << result.err.toStdString();
        if (hadDatabase) {
            EXPECT_EQ(readFile(database()), before);
        }
        if (c.command == ping && c.unwritable == database()) {
            EXPECT_EQ(logFolderCount(), 0);   // a run whose task was not stored writes no log
        }
        for (const QString &folder : {home(), documents(), logRoot()})
            ::chmod(qPrintable(folder), 0700);
    }
}

// A list that cannot be read, or is not a list, is kept under a backup name that no
// later backup takes over, and the new list is written beside it.
TEST_F(SharedHomeTest, UnreadableServerListsAreKept)
{
    writeBytes(serverList(), "first damaged list");
    ASSERT_EQ(runCli(addServer("a.example")).status, 0);
    EXPECT_EQ(readFile(serverList() + ".bak"), "first damaged list");

    writeBytes(serverList(), "{ second damaged list");
    ASSERT_EQ(runCli(addServer("b.example")).status, 0);
    EXPECT_EQ(readFile(serverList() + ".bak"), "first damaged list");
    EXPECT_EQ(readFile(serverList() + ".bak.1"), "{ second damaged list");
    EXPECT_EQ(storedServers().keys(), QStringList{"b.example"});

    // Writable but not readable: kept all the same.
    writeBytes(serverList(), R"({"server_list": {"kept.example": {"host_url": "kept.example"}}})");
    ::chmod(qPrintable(serverList()), 0200);
    giveHomeAway();
    CliOptions unprivileged;
    unprivileged.unprivileged = true;
    const CliResult result = runCli(addServer("c.example"), unprivileged);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    ::chmod(qPrintable(serverList() + ".bak.2"), 0600);
    EXPECT_TRUE(readFile(serverList() + ".bak.2").contains("kept.example"));
    EXPECT_EQ(storedServers().keys(), QStringList{"c.example"});
}

// A relative list path in the settings is taken from the app home.
TEST_F(SharedHomeTest, RelativeServerListPathIsInTheHome)
{
    writeBytes(home() + "/settings.ini", "[sync]\nserver_list_file=sync/list.json\n");
    QProcess cli;
    cli.setWorkingDirectory(QDir::tempPath());
    cli.start(OSTREL_CLI, addServer("a.example"));
    ASSERT_TRUE(cli.waitForFinished(20000));
    EXPECT_EQ(cli.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home() + "/sync/list.json"));
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/sync/list.json"));
}
