// The Ping screen through the real Qt Quick scene: opened from the menu, a host typed,
// Start and Stop pressed, the transcript on screen, in the log and in the history.
#include "Common/LocalizedStrings.h"
#include "core/CDatabaseWrapper.h"
#include "core/CRootViewController.h"
#include "screens/CToolViewController.h"
#include "support/IcmpAccess.h"
#include "support/ShellTest.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace {

class PingScreenGuiTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!canOpenIcmpSocket(AF_INET))
            GTEST_SKIP() << "no ICMP socket for this user: needs net.ipv4.ping_group_range or CAP_NET_RAW";
    }
    // Opens Ping from the phone menu and starts it on 127.0.0.1 with the title bar's Start.
    void startLoopbackPingOnPhone()
    {
        start(QmlAppShell::Layout::Phone);
        tap(item("toolMenuRow0"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField"); }));
        ASSERT_TRUE(settled("phoneStack"));
        typeInto("hostField", "127.0.0.1");
        tap(item("navRightButton"));
    }
};

} // namespace

TEST_F(PingScreenGuiTest, PhoneRunStopExportAndBack)
{
    start(QmlAppShell::Layout::Phone);
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField"); }));
    ASSERT_TRUE(settled("phoneStack"));
    EXPECT_FALSE(visibleOnScreen("startStopButton"));   // a phone has Start in the title bar
    typeInto("hostField", "127.0.0.1");

    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=1 "); }));
    EXPECT_TRUE(visibleOnScreen("runningIndicator"));
    EXPECT_FALSE(item("hostField")->isEnabled());
    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("packet loss"); }));
    EXPECT_FALSE(visibleOnScreen("runningIndicator"));

    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->strTaskURL, "127.0.0.1");
    const QByteArray log = readFile(tasks[0]->logfilePath());
    EXPECT_TRUE(log.contains("--- 127.0.0.1 ping statistics ---")) << log.toStdString();

    // Export: the share panel copies the log's text.
    ASSERT_TRUE(visibleOnScreen("exportButton"));
    tap(item("exportButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("sharePanel"); }));
    tap(item("share_copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), log);
    EXPECT_FALSE(visibleOnScreen("sharePanel"));

    // The view follows new lines while the reader is at the end, and stays put once the
    // reader has scrolled up.
    auto screen = std::dynamic_pointer_cast<CToolViewController>(
        delegate.rootViewController()->heldScreen(FeatureTypePing));
    QQuickItem *view = item("transcriptView");
    const auto distanceFromEnd = [&] {
        const double content = view->property("contentHeight").toDouble() - 120;
        const double offset = view->property("contentY").toDouble() - view->property("originY").toDouble();
        return content - (view->height() + offset);
    };
    const auto contentHeight = [&] { return view->property("contentHeight").toDouble(); };
    for (int i = 0; i < 300; ++i)
        screen->addResultString(QStringLiteral("line %1").arg(i));
    EXPECT_TRUE(waitFor([&] { return contentHeight() > 3 * view->height() && std::abs(distanceFromEnd()) < 1.0; }))
        << distanceFromEnd();
    view->setProperty("contentY", view->property("originY").toDouble());
    const double laidOut = contentHeight();
    for (int i = 0; i < 10; ++i)
        screen->addResultString(QStringLiteral("more %1").arg(i));
    // Once the new lines are laid out, the view is still where the reader left it.
    ASSERT_TRUE(waitFor([&] { return contentHeight() > laidOut; }));
    EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), view->property("originY").toDouble());

    tap(item("navLeftButton"));
    EXPECT_TRUE(waitFor([&] { return item("phoneStack")->property("depth").toInt() == 1; }));
}

TEST_F(PingScreenGuiTest, TabletStartInTheScreenAndCloseStopsTheRun)
{
    start(QmlAppShell::Layout::Tablet);
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("startStopButton"); }));
    typeInto("hostField", "::1");
    tap(item("startStopButton"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=0 "); }));

    tap(item("navRightButton"));   // Close, while running
    ASSERT_TRUE(waitFor([&] { return item("detailStack")->property("depth").toInt() == 0; }));
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(waitFor([&] { return readFile(tasks[0]->logfilePath()).contains("--- ::1 ping statistics ---"); }));
}

// Qt's application state reaches the shown screen through the app delegate: going
// inactive leaves the run alone, going to the background stops it.
TEST_F(PingScreenGuiTest, BackgroundStopsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(startLoopbackPingOnPhone());
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=0 "); }));

    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=1 "); }));
    EXPECT_TRUE(visibleOnScreen("runningIndicator"));

    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    ASSERT_TRUE(waitFor([&] { return transcript().contains("packet loss"); }));
    EXPECT_FALSE(visibleOnScreen("runningIndicator"));
    EXPECT_TRUE(item("hostField")->isEnabled());
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(readFile(tasks[0]->logfilePath()).contains("--- 127.0.0.1 ping statistics ---"));
}

TEST_F(PingScreenGuiTest, RunGoesOnAcrossLayoutSwitchesAndEscapeStopsIt)
{
    start(QmlAppShell::Layout::Auto);
    ASSERT_TRUE(resizeTo(420, 700, false));
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField") && item("hostField")->hasActiveFocus(); }));
    ASSERT_TRUE(settled("phoneStack"));
    typeInto("hostField", "127.0.0.1");
    press(Qt::Key_Return);   // Enter starts
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=1 "); }));

    // Wide: the running screen moves to the detail area and offers Stop there.
    ASSERT_TRUE(resizeTo(1280, 700, true));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("startStopButton"); }));
    EXPECT_EQ(item("startStopButton")->property("enabled").toBool(), true);
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=3 "); }));
    // Narrow again: back on the phone's stack, Stop in the title bar.
    ASSERT_TRUE(resizeTo(420, 700, false));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack") && item("phoneStack")->property("depth").toInt() == 2; }));
    EXPECT_EQ(item("navRightButton")->property("text").toString(), LocalizedStrings::text("NavBar_Stop_Key"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=4 "); }));

    press(Qt::Key_Escape);   // stops the run, stays on the screen
    ASSERT_TRUE(waitFor([&] { return transcript().contains("packet loss"); }));
    EXPECT_EQ(item("phoneStack")->property("depth").toInt(), 2);
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);   // one run throughout
}

TEST_F(PingScreenGuiTest, ClosingTheWindowStopsTheRunAndLogsItsStatistics)
{
    ASSERT_NO_FATAL_FAILURE(startLoopbackPingOnPhone());
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=1 "); }));

    window->close();
    // No event loop runs after this: the statistics are in the log already.
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(readFile(tasks[0]->logfilePath()).contains("--- 127.0.0.1 ping statistics ---"));
}
