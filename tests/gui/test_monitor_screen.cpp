// The Server Monitor screen through the real Qt Quick scene, opened from its menu row:
// the settings sheet over the page (Done with an interval too small, the alert, then a
// good one), Start and the first entry, leaving the screen with monitoring going on and
// a banner for the next check, the row opened again showing the running run, Stop; the
// tablet layout with its Start button and its tab-framed entries.
#include "Common/LocalizedStrings.h"
#include "adapters/QmlServerMonitorSession.h"
#include "core/CDatabaseWrapper.h"
#include "engines/CServerMonitor.h"
#include "support/HttpFixture.h"
#include "support/ShellTest.h"

#include <QRegularExpression>

namespace {

constexpr const char *kMonitorRow = "toolMenuRow5";

QString text(const char *key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

class MonitorGuiTest : public ShellTest
{
protected:
    void TearDown() override
    {
        CServerMonitor::runningMonitor()->removeAllMonitor();
        ShellTest::TearDown();
    }
    QmlServerMonitorSession *session() const
    {
        return qobject_cast<QmlServerMonitorSession *>(shell->currentScreenView());
    }
    void openRow(const char *stack, const char *startButton)
    {
        tap(item(kMonitorRow));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("monitorSettingsButton") && visibleOnScreen(startButton); }));
        ASSERT_TRUE(settled(stack));
    }
    // The agent's next check now, instead of after its interval.
    static void checkNow() { CServerMonitor::runningMonitor()->serverAgentArr.back()->startMonitoring(); }

    HttpFixture server;
};

} // namespace

TEST_F(MonitorGuiTest, PhoneSettingsRunBannerAndReattach)
{
    ASSERT_TRUE(server.listening());
    const QString okay = text("ServerMonitor_Received_Okay_Key");
    start(QmlAppShell::Layout::Phone);
    openRow("phoneStack", "navRightButton");
    typeInto("hostField", server.hostText("/up"));

    tap(item("monitorSettingsButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("intervalField"); }));
    tap(item("intervalField"));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    typeInto("intervalField", "29x");   // the letter is not taken
    EXPECT_EQ(session()->settings()->intervalText(), "29");
    tap(itemIn("monitorSettingsSheet", "navRightButton"));   // the sheet's Done
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertLayer"); }));
    EXPECT_TRUE(visibleOnScreen("monitorSettingsSheet"));
    tap(item("alertButton1"));   // use the default
    ASSERT_TRUE(waitFor([&] { return session()->settings()->intervalText() == "60"; }));
    EXPECT_EQ(item("intervalField")->property("text").toString(), "60");
    tap(itemIn("monitorSettingsSheet", "navRightButton"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("monitorSettingsSheet"); }));

    tap(item("navRightButton"));   // Start
    ASSERT_TRUE(waitFor([&] { return transcript().contains(okay); }));
    EXPECT_TRUE(transcript().endsWith(": " + okay + "\n\n"));
    EXPECT_FALSE(item("monitorSettingsButton")->isEnabled());

    // Back to the menu: monitoring goes on and every check is logged. A good check after
    // a good one is no banner; the server failing and coming back are.
    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack")->property("depth").toInt() == 1; }));
    const QString log = (*CDatabaseWrapper::taskItemList())[0]->logfilePath();
    checkNow();
    ASSERT_TRUE(waitFor([&] { return QString::fromUtf8(readFile(log)).count(okay) == 2; }));
    EXPECT_FALSE(visibleOnScreen("banner"));
    const QString failed = text("ServerMonitor_Failed_Connect_Key");
    const QString restored = text("ServerMonitor_Restored_Key");
    server.setMode(HttpFixture::Mode::CloseMidBody);
    checkNow();
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("banner"); }));
    EXPECT_EQ(item("bannerText")->property("text").toString(), server.url("/up").toString());
    EXPECT_EQ(item("bannerDetail")->property("text").toString(), failed);
    server.setMode(HttpFixture::Mode::Answer);
    checkNow();
    ASSERT_TRUE(waitFor([&] { return item("bannerDetail")->property("text").toString() == restored; }));

    // The row again: the running run with the checks made meanwhile, and the next entry.
    openRow("phoneStack", "navRightButton");
    EXPECT_EQ(session()->hostText(), server.hostText("/up"));
    EXPECT_EQ(session()->property("startStopTitle").toString(), text("NavBar_Stop_Key"));
    const auto entry = [](const QString &message) { return QRegularExpression::escape(message) + "\n\n"; };
    EXPECT_TRUE(QRegularExpression(entry(okay) + ".*" + entry(failed) + ".*" + entry(restored) + "$",
                                   QRegularExpression::DotMatchesEverythingOption)
                    .match(transcript()).hasMatch())
        << transcript().toStdString();
    EXPECT_TRUE(readFile(log).endsWith(transcript().toUtf8()));
    checkNow();
    ASSERT_TRUE(waitFor([&] { return transcript().endsWith(okay + "\n\n"); }));
    tap(item("navRightButton"));   // Stop
    ASSERT_TRUE(waitFor([&] { return !CServerMonitor::runningMonitor()->serverAgentArr.back()->isRunning(); }));
    EXPECT_TRUE(item("monitorSettingsButton")->isEnabled());
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->nTaskType, TaskTypeServerMonitor);
    EXPECT_EQ(tasks[0]->smCheckInterval, 60u);
}

TEST_F(MonitorGuiTest, TabletRunFromTheMenu)
{
    ASSERT_TRUE(server.listening());
    start(QmlAppShell::Layout::Tablet);
    openRow("detailStack", "startStopButton");
    typeInto("hostField", server.hostText());
    tap(item("startStopButton"));
    const QString okay = text("ServerMonitor_Received_Okay_Key");
    ASSERT_TRUE(waitFor([&] { return transcript().contains("\t" + okay + "\n\n"); }));
    EXPECT_TRUE(transcript().startsWith(u'\t'));
    tap(item("startStopButton"));
    ASSERT_TRUE(waitFor([&] { return session()->property("startStopTitle").toString() == text("NavBar_Start_Key"); }));
}
