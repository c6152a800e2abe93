// The Options disclosure and the host suggestions of the tool screens through the real
// Qt Quick scene: options chosen on the screen shape the run, are stored with its task,
// are there again on the tool's next screen and come back with the task when it is
// reopened from the recent list; a refused value says why; the host field offers the
// hosts of earlier runs and saved servers, the most recent first.
#include "core/CDatabaseWrapper.h"
#include "support/IcmpAccess.h"
#include "support/ShellTest.h"

#include <QAccessible>
#include <QDateTime>

namespace {

class ToolOptionsGui : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!canOpenIcmpSocket(AF_INET))
            GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
    }
    // Opens Ping from the tablet's menu.
    void openPing()
    {
        tap(item("toolMenuRow0"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("startStopButton") && visibleOnScreen("optionsHeader"); }));
    }
    void chooseOption(const char *field, const QString &value)
    {
        if (!visibleOnScreen(field)) {
            tap(item("optionsHeader"));
            // The rows are placed when the scene is next polished.
            ASSERT_TRUE(waitFor([&] { return visibleOnScreen(field); }));
            QTest::qWait(50);
        }
        tap(item(field));
        ASSERT_TRUE(waitFor([&] { return item(field)->hasActiveFocus(); })) << field;
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const QChar character : value)
            QTest::keyClick(window, character.toLatin1());
        press(Qt::Key_Return);
    }
    // Opens Ping, runs it on host with a count of one to its end (adding the host to the
    // saved servers when asked), and closes it.
    void pingOnce(const QString &host, bool save = false)
    {
        ASSERT_NO_FATAL_FAILURE(openPing());
        chooseOption("optionField_count", "1");
        if (save)
            tap(item("addToServerBox"));
        typeInto("hostField", host);
        tap(item("startStopButton"));
        ASSERT_TRUE(waitFor([&] { return transcript().contains("1 packets transmitted"); }, 10000)) << transcript().toStdString();
        // The end of a run may ask for a review: not now.
        if (visibleOnScreen("alertLayer"))
            tap(item("alertButton0"));
        closeScreen();
    }
    // Pings each host once in turn (adding `saved` to the servers), each run stored a
    // second after the one before at least, so that the history's order is theirs.
    void pingInTurn(const QStringList &hosts, const QString &saved = QString())
    {
        for (const QString &host : hosts) {
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            if (host != hosts.first()) {
                ASSERT_TRUE(waitFor([now] { return QDateTime::currentSecsSinceEpoch() > now; }, 3000));
            }
            ASSERT_NO_FATAL_FAILURE(pingOnce(host, host == saved));
        }
    }
    void closeScreen()
    {
        tap(item("navRightButton"));
        ASSERT_TRUE(waitFor([&] { return item("detailStack")->property("depth").toInt() == 0; }));
    }
    void clearField(const char *field)
    {
        tap(item(field));
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
    }
    QString summary() const { return shell ? item("optionsDisclosure")->property("options").value<QObject *>()->property("summary").toString() : QString(); }
};

TEST_F(ToolOptionsGui, OptionsShapeTheRunAreRememberedAndComeBackWithTheTask)
{
    start(QmlAppShell::Layout::Tablet);
    ASSERT_NO_FATAL_FAILURE(openPing());
    EXPECT_EQ(summary(), "");
    chooseOption("optionField_count", "2");
    chooseOption("optionField_size", "100");
    EXPECT_EQ(summary(), "Count 2 · Data bytes 100");
    typeInto("hostField", "127.0.0.1");
    tap(item("startStopButton"));
    // The options of the run are fixed while it goes on (its second request is a second away).
    EXPECT_TRUE(waitFor([&] { return !item("optionField_count")->isEnabled(); }));
    // The run ends by itself after two requests.
    ASSERT_TRUE(waitFor([&] { return transcript().contains("2 packets transmitted, 2 received"); }, 10000))
        << transcript().toStdString();
    EXPECT_TRUE(transcript().contains("PING 127.0.0.1 (127.0.0.1): 100 data bytes"));
    EXPECT_TRUE(waitFor([&] { return item("optionField_count")->isEnabled(); }));
    auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->toolOptions.storageText(), "count=2&size=100");

    // The next Ping screen starts with them.
    ASSERT_NO_FATAL_FAILURE(closeScreen());
    ASSERT_NO_FATAL_FAILURE(openPing());
    EXPECT_EQ(summary(), "Count 2 · Data bytes 100");
    chooseOption("optionField_size", "");   // back to the default
    EXPECT_EQ(summary(), "Count 2");
    ASSERT_NO_FATAL_FAILURE(closeScreen());

    // Reopened from the recent list, the task shows its own options and Start runs it
    // again in place with them.
    tap(item("toolMenuRow8"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("listRow0"); }));
    ASSERT_TRUE(settled("menuStack"));
    tap(item("listRow0"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("100 data bytes"); }));
    EXPECT_EQ(summary(), "Count 2 · Data bytes 100");
    tap(item("startStopButton"));
    // The rerun ends by itself, its statistics logged after the first run's.
    ASSERT_TRUE(waitFor([&] { return readFile(tasks[0]->logfilePath()).count("2 packets transmitted, 2 received") == 2
                                     && item("startStopButton")->property("enabled").toBool()
                                     && transcript().contains("2 packets transmitted"); }, 10000))
        << transcript().toStdString();
    EXPECT_TRUE(transcript().startsWith("PING 127.0.0.1 (127.0.0.1): 100 data bytes")) << transcript().toStdString();
    EXPECT_TRUE(transcript().contains("108 bytes from 127.0.0.1: icmp_seq=1 "));
    tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->toolOptions.storageText(), "count=2&size=100");
}

TEST_F(ToolOptionsGui, RefusedValueSaysWhyAndIsNotTaken)
{
    start(QmlAppShell::Layout::Phone);
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("optionsHeader"); }));
    ASSERT_TRUE(settled("phoneStack"));
    chooseOption("optionField_interval", "0.001");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("optionsRefusal"); }));
    EXPECT_TRUE(item("optionsRefusal")->property("text").toString().startsWith("--interval 0.001 is below the smallest value"));
    EXPECT_EQ(summary(), "");
    chooseOption("optionField_interval", "0.5");
    EXPECT_FALSE(visibleOnScreen("optionsRefusal"));
    EXPECT_EQ(summary(), "Interval (s) 0.5");
}

TEST_F(ToolOptionsGui, HostFieldOffersEarlierHostsMostRecentFirst)
{
    start(QmlAppShell::Layout::Tablet);
    ASSERT_NO_FATAL_FAILURE(pingInTurn({"127.0.0.2", "::1", "127.0.0.1"}, "::1"));

    ASSERT_NO_FATAL_FAILURE(openPing());
    EXPECT_FALSE(visibleOnScreen("hostSuggestions"));   // nothing typed yet
    typeInto("hostField", "127");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostSuggestion1"); }));
    EXPECT_EQ(item("hostSuggestion0")->property("modelData").toString(), "127.0.0.1");
    EXPECT_EQ(item("hostSuggestion1")->property("modelData").toString(), "127.0.0.2");
    EXPECT_FALSE(visibleOnScreen("hostSuggestion2"));
    tap(item("hostSuggestion1"));
    EXPECT_EQ(item("hostField")->property("text").toString(), "127.0.0.2");
    EXPECT_FALSE(visibleOnScreen("hostSuggestions"));   // the field holds the host itself

    clearField("hostField");
    typeInto("hostField", ":");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostSuggestion0"); }));
    EXPECT_EQ(item("hostSuggestion0")->property("modelData").toString(), "::1");
}

// The suggestions from the keyboard: Down and Up move through them without leaving the
// field, Enter takes the one reached (and starts no run), Escape closes them and leaves
// the screen as it was; each row carries its host as its accessible name.
TEST_F(ToolOptionsGui, HostSuggestionsWorkFromTheKeyboard)
{
    start(QmlAppShell::Layout::Tablet);
    ASSERT_NO_FATAL_FAILURE(pingInTurn({"127.0.0.2", "127.0.0.1"}));

    ASSERT_NO_FATAL_FAILURE(openPing());
    typeInto("hostField", "127");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostSuggestion1"); }));
    const auto reached = [&] {
        QString rows;
        for (const char *row : {"hostSuggestion0", "hostSuggestion1"})
            rows += item(row)->property("reached").toBool() ? '*' : '-';
        return rows;
    };
    EXPECT_EQ(reached(), "--");
    const struct
    {
        Qt::Key key;
        const char *rows;
    } moves[] = {{Qt::Key_Down, "*-"}, {Qt::Key_Down, "-*"}, {Qt::Key_Down, "-*"}, {Qt::Key_Up, "*-"},
                 {Qt::Key_Up, "--"},   {Qt::Key_Down, "*-"}, {Qt::Key_Down, "-*"}};
    for (const auto &move : moves) {
        press(move.key);
        EXPECT_EQ(reached(), move.rows);
    }
    EXPECT_TRUE(item("hostField")->hasActiveFocus());
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(item("hostSuggestion1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QAccessible::Name), "127.0.0.2");
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_TRUE(row->state().selected);

    press(Qt::Key_Return);
    EXPECT_EQ(item("hostField")->property("text").toString(), "127.0.0.2");
    EXPECT_FALSE(visibleOnScreen("hostSuggestions"));
    EXPECT_TRUE(transcript().isEmpty());   // taking a host starts no run

    clearField("hostField");
    typeInto("hostField", "127");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostSuggestions"); }));
    press(Qt::Key_Down);
    press(Qt::Key_Escape);
    EXPECT_FALSE(visibleOnScreen("hostSuggestions"));
    EXPECT_TRUE(item("hostField")->hasActiveFocus());
    EXPECT_EQ(item("hostField")->property("text").toString(), "127");
    // Typing on brings them back, none reached.
    typeInto("hostField", ".0");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostSuggestion1"); }));
    EXPECT_EQ(reached(), "--");
}

} // namespace
