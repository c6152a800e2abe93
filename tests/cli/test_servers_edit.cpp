// `ostrel-cli servers edit`: a saved server found by its host or name gets a new host,
// port list, name or whois server; bad input changes nothing, and edits made by several
// processes at once are all kept.
#include "Common/LocalizedStrings.h"
#include "support/CliProcess.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <vector>

namespace {

class ServersEditTest : public TempHomeTest
{
protected:
    QString serverList() const { return home() + "/server_list.json"; }
    QJsonObject storedServers() const
    {
        return QJsonDocument::fromJson(readFile(serverList())).object().value("server_list").toObject();
    }
    static void add(const QStringList &args)
    {
        const CliResult added = runCli(QStringList{"servers", "add"} + args);
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
    }
    static QJsonObject entry(const QString &host, const QString &port, const QString &name, const QString &whois = {})
    {
        QJsonObject server{{"host_url", host}, {"host_port", port}, {"host_name", name}};
        if (!whois.isEmpty())
            server.insert("whois_server", whois);
        return server;
    }
};

} // namespace

TEST_F(ServersEditTest, ChangesTheServerFoundByHostOrName)
{
    add({"plain.example"});
    add({"named.example", "--port", "22", "--name", "Named", "--whois", "whois.example"});
    add({"other.example", "--name", "Other"});

    struct Step
    {
        QStringList edit;
        QString removedHost;   // the entry the edit moved away from, if any
        QJsonObject expected;  // the entry afterwards
    };
    const Step steps[] = {
        {{"named.example", "--port", "80-90,443"}, {}, entry("named.example", "80-90,443", "Named", "whois.example")},
        {{"Named", "--name", "Renamed", "--whois", ""}, {}, entry("named.example", "80-90,443", "Renamed")},
        {{"Renamed", "--host", " moved.example ", "--port", ""}, "named.example", entry("moved.example", "", "Renamed")},
        // A name that was only the host follows a new host.
        {{"plain.example", "--host", "plain2.example"}, "plain.example", entry("plain2.example", "", "plain2.example")},
        {{"other.example", "--name", "moved.example"}, {}, entry("other.example", "", "moved.example")},
        // A host wins over the same text as another server's name; blanks are a name.
        {{"moved.example", "--name", " "}, {}, entry("moved.example", "", " ")},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.edit.join(' ').toStdString());
        const CliResult edited = runCli(QStringList{"servers", "edit"} + step.edit);
        ASSERT_EQ(edited.status, 0) << edited.err.toStdString();
        EXPECT_TRUE(edited.out.isEmpty() && edited.err.isEmpty());
        const QJsonObject stored = storedServers();
        EXPECT_EQ(stored.size(), 3);
        EXPECT_EQ(stored.value(step.expected.value("host_url").toString()).toObject(), step.expected);
        if (!step.removedHost.isEmpty()) {
            EXPECT_FALSE(stored.contains(step.removedHost));
        }
    }
    EXPECT_EQ(runCli({"servers", "list"}).out,
              "moved.example  \" \"\nother.example  \"moved.example\"\nplain2.example\n");
}

TEST_F(ServersEditTest, BadInputChangesNothing)
{
    const QString fresh = home() + "/not-yet";
    qputenv("OSTREL_HOME", fresh.toUtf8());
    const QString portError = LocalizedStrings::text("RecentTaskView_Port_Error_Key");
    const struct
    {
        QStringList args;
        QString says;   // part of standard error
    } cases[] = {
        {{"a.example", "--port", "99999"}, portError},
        {{"a.example", "--port", "5-1"}, portError},
        {{"a.example", "--port", "1,,2,x"}, portError},
        {{"a.example", "--host", " \t"}, LocalizedStrings::text("Host_Name_Required")},
        {{"a.example", "--name", ""}, LocalizedStrings::text("Server_Name_Required")},
        {{"a.example"}, "usage: ostrel-cli servers"},   // nothing to change
        {{"--port", "80"}, "usage: ostrel-cli servers"},
        {{"a.example", "b.example", "--port", "80"}, "usage: ostrel-cli servers"},
        {{"a.example", "--colour", "red"}, "usage: ostrel-cli servers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(QStringList{"servers", "edit"} + c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
}

TEST_F(ServersEditTest, AServerThatCannotBeToldApartIsNotChanged)
{
    add({"a.example", "--name", "Twin"});
    add({"b.example", "--name", "Twin"});
    add({"c.example"});
    const QByteArray before = readFile(serverList());
    const struct
    {
        QStringList args;
        const char *says;
    } cases[] = {
        {{"nowhere.example", "--port", "80"}, "ostrel-cli: no saved server \"nowhere.example\"\n"},
        {{"Twin", "--port", "80"}, "ostrel-cli: more than one saved server is named \"Twin\"; give its host\n"},
        {{"a.example", "--host", "c.example"}, "ostrel-cli: Another saved server has the host “c.example”.\n"},
        {{"x\x1b[2J", "--port", "80"}, "ostrel-cli: no saved server \"x\\e[2J\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(QStringList{"servers", "edit"} + c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.says);
        EXPECT_EQ(readFile(serverList()), before);
    }
}

// Each edit reads the list under the lock it writes it with: none undoes another.
TEST_F(ServersEditTest, ConcurrentEditsAreAllKept)
{
    constexpr int kServers = 12;
    for (int i = 0; i < kServers; ++i)
        add({QStringLiteral("s%1.example").arg(i)});
    std::vector<std::unique_ptr<QProcess>> edits;
    for (int i = 0; i < kServers; ++i) {
        edits.push_back(std::make_unique<QProcess>());
        edits.back()->start(OSTREL_CLI, {"servers", "edit", QStringLiteral("s%1.example").arg(i), "--port",
                                         QString::number(1000 + i)});
    }
    for (const auto &edit : edits) {
        ASSERT_TRUE(edit->waitForFinished(30000));
        EXPECT_EQ(edit->exitCode(), 0) << edit->readAllStandardError().toStdString();
    }
    const QJsonObject stored = storedServers();
    ASSERT_EQ(stored.size(), kServers);
    for (int i = 0; i < kServers; ++i) {
        const QString host = QStringLiteral("s%1.example").arg(i);
        EXPECT_EQ(stored.value(host).toObject().value("host_port").toString(), QString::number(1000 + i)) << host.toStdString();
    }
}

// A list file that is not a server list is blamed by every command that reads it, never
// listed as empty nor blamed on the server; a change keeps it aside and says where.
TEST_F(ServersEditTest, ListFileOfTheWrongShapeIsSaid)
{
    const QByteArray foreign = R"({"server_list": [{"host_url": "a.example"}]})";
    QFile file(serverList());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(foreign);
    file.close();

    for (const QStringList &command : {QStringList{"servers", "list"}, QStringList{"servers", "edit", "a.example", "--port", "22"},
                                       QStringList{"servers", "remove", "a.example"}, QStringList{"servers", "run", "a.example", "ping"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliResult result = runCli(command);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(serverList()) && result.err.contains("not a server list")) << result.err.toStdString();
        EXPECT_EQ(readFile(serverList()), foreign);
    }

    const CliResult added = runCli({"servers", "add", "b.example"});
    EXPECT_EQ(added.status, 0);
    EXPECT_TRUE(added.err.contains(serverList() + ".bak")) << added.err.toStdString();
    EXPECT_EQ(readFile(serverList() + ".bak"), foreign);
    EXPECT_EQ(storedServers().keys(), QStringList{"b.example"});
}
