// The Traceroute, DNS lookup and Whois screens through the real Qt Quick scene, each
// inside a network namespace of the test's own: opened from the menu, a host typed,
// Start pressed, the transcript on screen and the task in the store.
#include "core/CDatabaseWrapper.h"
#include "platform/CUserDefaults.h"
#include "support/LoopbackTrace.h"
#include "support/ShellTest.h"
#include "support/TestNamespace.h"
#include "support/WhoisServer.h"

#include <QGuiApplication>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <unistd.h>

namespace {

class LookupScreensGuiTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root";
        ns = std::make_unique<TestNamespace>(QStringLiteral("ostrel-gui-%1").arg(::getpid()));
        ASSERT_TRUE(ns->ok());
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        ns.reset();
    }
    void openRow(const char *row)
    {
        tap(item(row));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField"); }));
        ASSERT_TRUE(settled("phoneStack"));
    }
    // Types the host, presses Start and waits for the run to end by itself.
    void run(const QString &host)
    {
        typeInto("hostField", host);
        tap(item("navRightButton"));
        ASSERT_TRUE(waitFor([&] { return !transcript().isEmpty() && !visibleOnScreen("runningIndicator"); }, 20000));
    }
    // Unfolds the Options; its rows are placed when the scene is next polished.
    void showOptions()
    {
        tap(item("optionsHeader"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("optionField_type") || visibleOnScreen("optionFlag_rdap"); }));
        QTest::qWait(50);
    }
    // Types a value into an option's field and takes it with Enter.
    void typeOption(const char *field, const QString &value)
    {
        typeInto(field, value);
        ASSERT_TRUE(item(field)->hasActiveFocus()) << field;
        QTest::keyClick(window, Qt::Key_Return);
    }
    int32_t storedType() const
    {
        const auto tasks = *CDatabaseWrapper::taskItemList();
        return tasks.size() == 1 ? tasks[0]->nTaskType : -1;
    }

    std::unique_ptr<TestNamespace> ns;
};

} // namespace

TEST_F(LookupScreensGuiTest, TracerouteRunsFromTheMenu)
{
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow1");
    run("127.0.0.1");
    EXPECT_TRUE(kLoopbackTrace.match(transcript()).hasMatch()) << transcript().toStdString();
    EXPECT_EQ(storedType(), TaskTypeTraceRoute);
}

TEST_F(LookupScreensGuiTest, DnsLookupRunsFromTheMenu)
{
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow2");
    run("host.example");
    EXPECT_TRUE(transcript().startsWith("Start DNS Lookup\nHost: host.example\n"));
    // The namespace has no way to the DNS server: said so, not as if the name were missing.
    EXPECT_TRUE(transcript().endsWith("No Response. (time-out)"))
        << transcript().toStdString();
    EXPECT_EQ(storedType(), TaskTypeDNSLookup);
}

TEST_F(LookupScreensGuiTest, WhoisAsksTheServerChosenInTheList)
{
    WhoisServer ripe("127.0.0.2", "ripe answer");
    ASSERT_TRUE(ripe.listening());
    CUserDefaults::setValue("whois/servers/ripe", "127.0.0.2");
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow4");

    tap(item("whoisServerSelectButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("whoisServerList"); }));
    tap(item("whoisServerRow3"));
    EXPECT_FALSE(visibleOnScreen("whoisServerList"));
    EXPECT_EQ(item("whoisServerField")->property("text").toString(), "127.0.0.2");

    run("example.test");
    EXPECT_EQ(transcript(), "ripe answer");
    EXPECT_EQ(ripe.requests(), std::vector<QByteArray>{"example.test\r\n"});
    EXPECT_EQ(storedType(), TaskTypeWhois);
}

// Qt's application state reaches the Whois screen through the app delegate: going to the
// background cancels the query, so its answer never shows.
TEST_F(LookupScreensGuiTest, BackgroundCancelsAWhoisQuery)
{
    WhoisServer holding("127.0.0.2", "late answer", WhoisServer::Mode::Hold);
    ASSERT_TRUE(holding.listening());
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow4");
    typeInto("whoisServerField", "127.0.0.2");
    typeInto("hostField", "example.test");
    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return holding.requests().size() == 1; }));

    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_FALSE(visibleOnScreen("runningIndicator"));
    ASSERT_TRUE(waitFor([&] { return holding.clientWentAway(); }));
    EXPECT_TRUE(transcript().isEmpty()) << transcript().toStdString();
    EXPECT_TRUE(item("hostField")->isEnabled());
}

// What a server sends that is not plain UTF-8 still reaches the screen: Latin-1 as the
// characters it stands for, and nothing at all as a line that says so.
TEST_F(LookupScreensGuiTest, WhoisShowsLatin1AnswersAndSaysWhenNothingCame)
{
    const struct
    {
        QByteArray answer;
        QString shown;
    } cases[] = {
        {"registrant: Soci\xe9t\xe9 G\xe9n\xe9rale\n", QString::fromUtf8("registrant: Société Générale\n")},
        {"", "No whois data."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        WhoisServer server("127.0.0.2", c.answer);
        ASSERT_TRUE(server.listening());
        start(QmlAppShell::Layout::Phone);
        openRow("toolMenuRow4");
        typeInto("whoisServerField", "127.0.0.2");
        run("example.test");
        EXPECT_EQ(transcript(), c.shown);
        shell.reset();
    }
}

// The DNS screen's Options: record types typed, TCP ticked; the run asks with them and
// its task keeps them.
TEST_F(LookupScreensGuiTest, DnsOptionsAreTakenAndStored)
{
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow2");
    ASSERT_NO_FATAL_FAILURE(showOptions());
    typeOption("optionField_type", "txt,soa");
    tap(item("optionFlag_tcp"));
    EXPECT_EQ(item("optionsRefusal")->property("text").toString(), "");
    run("host.example");
    EXPECT_TRUE(transcript().endsWith("No Response. (time-out)")) << transcript().toStdString();
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->toolOptions.value("type"), "txt,soa");
    EXPECT_EQ(tasks[0]->toolOptions.value("tcp"), "1");
}

// The reverse lookup is offered while the host is an address, and only then: its box
// comes and goes as the host is typed, a run on a name asks for the name's own records
// even with the box ticked for an address before, and that task, reopened, shows no
// reverse lookup among its options.
TEST_F(LookupScreensGuiTest, ReverseLookupIsOfferedForAnAddressOnly)
{
    // Stands in for the name server: records what it is asked and refuses it.
    QUdpSocket server;
    ASSERT_TRUE(server.bind(QHostAddress("127.0.0.1"), 0));
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow2");
    ASSERT_NO_FATAL_FAILURE(showOptions());
    const auto summary = [&] {
        return item("optionsDisclosure")->property("options").value<QObject *>()->property("summary").toString();
    };
    EXPECT_FALSE(visibleOnScreen("optionFlag_x"));
    typeInto("hostField", "192.0.2.1");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("optionFlag_x"); }));
    tap(item("optionFlag_x"));
    typeOption("optionField_server", QStringLiteral("127.0.0.1:%1").arg(server.localPort()));
    EXPECT_TRUE(summary().endsWith("Reverse lookup (PTR)")) << summary().toStdString();

    tap(item("hostField"));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    typeInto("hostField", "host.example");
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("optionFlag_x"); }));
    EXPECT_FALSE(summary().contains("Reverse")) << summary().toStdString();
    tap(item("navRightButton"));
    // Each question: the name as labels, then its type: A (1), never PTR (12).
    const QByteArray name("\x04host\x07""example\x00", 14);
    QByteArrayList types;
    ASSERT_TRUE(waitFor([&] {
        while (server.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = server.receiveDatagram();
            const QByteArray query = datagram.data();
            const qsizetype at = query.indexOf(name);
            types += at < 0 ? query.toHex() : query.mid(at + name.size(), 2).toHex();
            QByteArray refused = query;
            refused[2] = char(refused[2] | 0x80);   // a response
            refused[3] = char((refused[3] & 0xf0) | 5);   // REFUSED
            server.writeDatagram(datagram.makeReply(refused));
        }
        return !types.isEmpty() && !visibleOnScreen("runningIndicator");
    }, 30000));
    EXPECT_TRUE(types.contains("0001")) << types.join(' ').toStdString();
    EXPECT_FALSE(types.contains("000c")) << types.join(' ').toStdString();
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->toolOptions.value("x"), "1");   // still chosen, for the next address

    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolMenuRow8"); }));
    ASSERT_TRUE(settled("phoneStack"));
    tap(item("toolMenuRow8"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("listRow0"); }));
    ASSERT_TRUE(settled("phoneStack"));
    tap(item("listRow0"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("Host: host.example"); }));
    ASSERT_TRUE(settled("phoneStack"));
    ASSERT_NO_FATAL_FAILURE(showOptions());
    EXPECT_FALSE(visibleOnScreen("optionFlag_x"));
    EXPECT_TRUE(summary().startsWith("DNS server (IP[:port]) 127.0.0.1:")) << summary().toStdString();
    EXPECT_FALSE(summary().contains("Reverse")) << summary().toStdString();
}

// A record type the lookup does not know is refused with the reason, and not taken.
TEST_F(LookupScreensGuiTest, DnsOptionsRefuseAnUnknownType)
{
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow2");
    ASSERT_NO_FATAL_FAILURE(showOptions());
    typeOption("optionField_type", "A,HINFO");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("optionsRefusal"); }));
    EXPECT_TRUE(item("optionsRefusal")->property("text").toString().startsWith("--type \"A,HINFO\" is not a list of"));
}

// When port 43 gives nothing, the Whois screen offers RDAP; taking the offer runs the
// query over RDAP (here the shipped bootstrap knows no service for .test), a task of its
// own that keeps the choice.
TEST_F(LookupScreensGuiTest, WhoisOffersRdapWhenPort43GivesNothing)
{
    WhoisServer empty("127.0.0.2", "");
    ASSERT_TRUE(empty.listening());
    // A bootstrap refresh goes nowhere: nothing listens there.
    CUserDefaults::setValue("whois/rdap_bootstrap_url", "https://127.0.0.1:1/");
    start(QmlAppShell::Layout::Phone);
    openRow("toolMenuRow4");
    typeInto("whoisServerField", "127.0.0.2");
    EXPECT_FALSE(visibleOnScreen("askOverRdapButton"));
    run("example.test");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("askOverRdapButton"); }));
    tap(item("askOverRdapButton"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("No RDAP service is known for example.test."); }, 20000))
        << transcript().toStdString();
    EXPECT_FALSE(visibleOnScreen("askOverRdapButton"));
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 2u);
    QStringList rdap;
    for (const auto &task : tasks)
        rdap += task->toolOptions.value("rdap");
    std::sort(rdap.begin(), rdap.end());
    EXPECT_EQ(rdap, QStringList({"", "1"}));
}
