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

// Opens the Ping screen; no run.
class TranscriptZoomTest : public ShellTest
{
protected:
    void openPing(QmlAppShell::Layout layout)
    {
        start(layout);
        tap(item("toolMenuRow0"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("transcriptArea"); }));
    }
    double textSize() const { return item("transcriptArea")->property("textPointSize").toDouble(); }
};

} // namespace

// Ctrl + and Ctrl - zoom the transcript in steps, within bounds; Ctrl+0 goes back; the
// zoom is kept for the next start, in the other layout too.
TEST_F(TranscriptZoomTest, CtrlPlusMinusAndZeroZoomTheTranscriptAndTheZoomIsKept)
{
    openPing(QmlAppShell::Layout::Phone);
    const double normal = textSize();
    ASSERT_GT(normal, 0);
    const struct
    {
        Qt::Key key;
        double times;
    } steps[] = {{Qt::Key_Plus, 1.1}, {Qt::Key_Equal, 1.2}, {Qt::Key_0, 1.0}, {Qt::Key_Minus, 0.9}};
    for (const auto &step : steps) {
        press(step.key, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(textSize(), normal * step.times) << step.key;
    }
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(textSize(), normal * 0.5);
    press(Qt::Key_0, Qt::ControlModifier);
    press(Qt::Key_Plus, Qt::ControlModifier);

    shell.reset();
    openPing(QmlAppShell::Layout::Tablet);
    EXPECT_DOUBLE_EQ(textSize(), normal * 1.1);
}

// A finished run tells how it went from its events, once: nothing while it goes.
TEST_F(PingScreenGuiTest, AFinishedRunTellsItsOutcome)
{
    startLoopbackPingOnPhone();
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=2 "); }));
    EXPECT_FALSE(visibleOnScreen("runOutcome"));
    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("runOutcome"); }));
    const qsizetype replies = transcript().count("icmp_seq=");
    EXPECT_EQ(item("runOutcome")->property("text").toString(),
              QStringLiteral("Ping finished: %1 of %1 replies").arg(replies));

    tap(item("navRightButton"));   // a new run says nothing until it ends
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("runOutcome"); }));
    tap(item("navRightButton"));
}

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
        delegate.rootViewController()->heldScreen(toolFeature(TaskTypePing)));
    QQuickItem *view = item("transcriptView");
    const auto distanceFromEnd = [&] { return transcriptDistanceFromEnd(); };
    const auto contentHeight = [&] { return view->property("contentHeight").toDouble(); };
    for (int i = 0; i < 300; ++i)
        screen->addResultString(QStringLiteral("line %1").arg(i));
    EXPECT_TRUE(waitFor([&] { return contentHeight() > 3 * view->height() && std::abs(distanceFromEnd()) < 1.0; }))
        << distanceFromEnd();
    turnWheel(view, 5);
    ASSERT_TRUE(waitFor([&] { return distanceFromEnd() > 100 && !view->property("moving").toBool(); }));
    const double readerAt = view->property("contentY").toDouble();
    const double laidOut = contentHeight();
    for (int i = 0; i < 10; ++i)
        screen->addResultString(QStringLiteral("more %1").arg(i));
    // Once the new lines are laid out, the view is still where the reader left it.
    ASSERT_TRUE(waitFor([&] { return contentHeight() > laidOut; }));
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), readerAt);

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

// The transcript keeps its newest line in view while the run goes on, through the layout
// switches of a resized window and the statistics of Stop, until the reader scrolls away.
TEST_F(PingScreenGuiTest, TranscriptFollowsItsNewestLineAcrossLayoutsAndStop)
{
    start(QmlAppShell::Layout::Auto);
    ASSERT_TRUE(resizeTo(400, 700, false));
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField") && item("hostField")->hasActiveFocus(); }));
    ASSERT_TRUE(settled("phoneStack"));
    typeInto("hostField", "127.0.0.1");
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return transcript().contains("icmp_seq=0 "); }));
    // More lines than the view holds, through the screen's line path.
    auto screen = std::dynamic_pointer_cast<CToolViewController>(
        delegate.rootViewController()->heldScreen(toolFeature(TaskTypePing)));
    for (int i = 0; i < 60; ++i)
        screen->addResultString(QStringLiteral("earlier line %1").arg(i));

    const auto distanceFromEnd = [&] { return transcriptDistanceFromEnd(); };
    const auto showsNewestLine = [&] { return std::abs(distanceFromEnd()) < 1.0; };
    const auto nextLineShown = [&](int seq) {
        return waitFor([&] { return transcript().contains(QStringLiteral("icmp_seq=%1 ").arg(seq)) && showsNewestLine(); });
    };
    EXPECT_TRUE(waitFor(showsNewestLine)) << distanceFromEnd();

    ASSERT_TRUE(resizeTo(800, 700, true));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("startStopButton"); }));
    EXPECT_TRUE(waitFor(showsNewestLine)) << "wide: " << distanceFromEnd();
    EXPECT_TRUE(nextLineShown(2)) << distanceFromEnd();

    ASSERT_TRUE(resizeTo(400, 700, false));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack")->property("depth").toInt() == 2; }));
    EXPECT_TRUE(waitFor(showsNewestLine)) << "narrow: " << distanceFromEnd();
    EXPECT_TRUE(nextLineShown(4)) << distanceFromEnd();

    tap(item("navRightButton"));   // Stop: the statistics end the transcript, in view
    ASSERT_TRUE(waitFor([&] { return transcript().contains("packet loss"); }));
    EXPECT_TRUE(waitFor(showsNewestLine)) << "stopped: " << distanceFromEnd();
    QTest::qWait(100);
    EXPECT_TRUE(showsNewestLine()) << "stopped: " << distanceFromEnd();
    // Spaced on screen as in the log, which the stored task shows.
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(readFile(tasks[0]->logfilePath()).endsWith(transcript().toUtf8())) << transcript().toStdString();
}
