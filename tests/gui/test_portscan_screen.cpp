// The Port scan screen through the real Qt Quick scene, from the menu row in both
// layouts: host and port list typed, Start, the open port in the transcript, the done
// text in the current port display; Stop shows the overlay until the last probe reports.
#include "adapters/QmlPortScanSession.h"
#include "core/CDatabaseWrapper.h"
#include "core/CRootViewController.h"
#include "screens/CPortScanViewController.h"
#include "support/ShellTest.h"

#include <QTcpServer>

namespace {

constexpr const char *kPortScanRow = "toolMenuRow3";

class PortScanGuiTest : public ShellTest
{
protected:
    QmlPortScanSession *session() const { return qobject_cast<QmlPortScanSession *>(shell->currentScreenView()); }
    // Opens the row, types the fields and presses Start (the bar's button, or the
    // screen's on a tablet), then waits for the scan's done text.
    void scan(const char *stack, const char *startButton, const QString &ports)
    {
        tap(item(kPortScanRow));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("portField") && visibleOnScreen(startButton); }));
        ASSERT_TRUE(settled(stack));
        typeInto("hostField", "127.0.0.1");
        typeInto("portField", ports);
        tap(item(startButton));
        ASSERT_TRUE(waitFor([&] { return session() && session()->property("currentPort").toString() == u"Done"; }, 20000));
    }
};

} // namespace

TEST_F(PortScanGuiTest, PhoneAndTabletScanFromTheMenu)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString open = QString::number(listener.serverPort());

    start(QmlAppShell::Layout::Phone);
    scan("phoneStack", "navRightButton", "1," + open);
    EXPECT_EQ(transcript(), "\t" + open + "\t\n\n\n");
    EXPECT_EQ(item("currentPort")->property("text").toString(), "Done");
    EXPECT_TRUE(item("portField")->isEnabled());
    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack")->property("depth").toInt() == 1; }));
    shell.reset();

    start(QmlAppShell::Layout::Tablet);
    scan("detailStack", "startStopButton", open);
    EXPECT_EQ(transcript(), "\t" + open + "\t\n\n\n");
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->nTaskType, TaskTypePortScan);

    // Stop during a long scan: the overlay covers the page until the last probe reports.
    auto screen = std::dynamic_pointer_cast<CPortScanViewController>(
        delegate.rootViewController()->heldScreen(toolFeature(TaskTypePortScan)));
    ASSERT_TRUE(screen);
    session()->setPortText(QStringLiteral("1-65535"));
    tap(item("startStopButton"));
    ASSERT_TRUE(waitFor([&] { return screen->isScanning(); }));
    tap(item("startStopButton"));
    EXPECT_TRUE(session()->property("progressShown").toBool() || !screen->isScanning());
    ASSERT_TRUE(waitFor([&] { return !screen->isScanning(); }));
    EXPECT_FALSE(session()->property("progressShown").toBool());
    EXPECT_LT(screen->portTrackerArr.size(), 65535u);
    EXPECT_TRUE(transcript().endsWith("\n\n"));
}

// Open ports fill more than the view holds; the reader turns the wheel up while closed
// ports are probed, and the open ports after them bring the view back to the end. Tabs
// are drawn as spaces up to the next stop of eight, live and reopened, and copied as tabs.
TEST_F(PortScanGuiTest, OutputScrollsIntoViewAndTabsShowAsSpaces)
{
    // Listening ports get numbers from the ephemeral range, above the closed ports probed;
    // on ::1, where the machine's own services on 0.0.0.0 do not answer.
    std::vector<std::unique_ptr<QTcpServer>> listeners(60);
    QStringList ports;
    for (auto &listener : listeners) {
        listener = std::make_unique<QTcpServer>();
        ASSERT_TRUE(listener->listen(QHostAddress::LocalHostIPv6));
        ASSERT_GT(listener->serverPort(), 20000);
        ports << QString::number(listener->serverPort());
    }
    start(QmlAppShell::Layout::Phone);
    tap(item(kPortScanRow));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("portField"); }));
    ASSERT_TRUE(settled("phoneStack"));
    typeInto("hostField", "::1");
    typeInto("portField", ports.mid(0, 40).join(',') + ",1024-20000," + ports.mid(40).join(','));
    tap(item("navRightButton"));

    QQuickItem *view = item("transcriptView");
    const auto distanceFromEnd = [&] { return transcriptDistanceFromEnd(); };
    ASSERT_TRUE(waitFor([&] { return transcript().contains("\t" + ports[39] + "\t"); }));
    ASSERT_TRUE(waitFor([&] { return std::abs(distanceFromEnd()) < 1.0; })) << distanceFromEnd();
    turnWheel(view, 5);
    ASSERT_TRUE(waitFor([&] { return distanceFromEnd() > 100 && !view->property("moving").toBool(); }))
        << distanceFromEnd();
    ASSERT_FALSE(transcript().contains("\t" + ports[40] + "\t")) << "the closed ports went too fast";
    ASSERT_TRUE(waitFor([&] { return session()->property("currentPort").toString() == u"Done"; }, 60000));
    EXPECT_TRUE(waitFor([&] { return std::abs(distanceFromEnd()) < 1.0; })) << distanceFromEnd();
    // The row of the first open port as drawn.
    const auto drawnRow = [&] {
        QQuickItem *rows = item("transcriptView")->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *row : rows->childItems()) {
            const QString text = row->property("text").toString();
            if (text.trimmed() == ports.first())
                return text.toStdString();
        }
        return std::string();
    };
    const std::string drawn = (QString(8, u' ') + ports.first() + QString(8 - ports.first().size(), u' ')).toStdString();
    item("transcriptView")->setProperty("contentY", item("transcriptView")->property("originY"));
    ASSERT_TRUE(waitFor([&] { return !drawnRow().empty(); }));
    EXPECT_EQ(drawnRow(), drawn);
    EXPECT_TRUE(transcript().startsWith("\t" + ports.first() + "\t\n"));   // copied as it is logged

    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return item("phoneStack")->property("depth").toInt() == 1; }));
    ASSERT_TRUE(settled("phoneStack"));
    tap(item("toolMenuRow8"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("listRow0"); }));
    ASSERT_TRUE(settled("phoneStack"));
    tap(item("listRow0"));
    ASSERT_TRUE(waitFor([&] { return transcript().contains("\t" + ports.last() + "\t"); }));
    ASSERT_TRUE(waitFor([&] { return !drawnRow().empty(); }));
    EXPECT_EQ(drawnRow(), drawn);
}

// What the page tells about a scan: how many ports are open and how far it got above the
// transcript, that a stopped scan was stopped, and a port list it refuses leaves the last
// results on show, as the log that the export button shares still holds them.
TEST_F(PortScanGuiTest, CaptionCountsOpenPortsAndStopIsSaid)
{
    std::vector<std::unique_ptr<QTcpServer>> listeners;
    QStringList ports{"1"};
    for (int i = 0; i < 8; ++i) {
        listeners.push_back(std::make_unique<QTcpServer>());
        ASSERT_TRUE(listeners.back()->listen(QHostAddress::LocalHost));
        ports << QString::number(listeners.back()->serverPort());
    }
    const auto caption = [&] {
        QQuickItem *shown = item("openPortsCaption");
        return shown ? shown->property("text").toString() : QString();
    };
    start(QmlAppShell::Layout::Phone);
    scan("phoneStack", "navRightButton", ports.join(u','));
    EXPECT_EQ(caption(), "Open ports: 8 (9 of 9 ports scanned)");
    const QString results = transcript();
    EXPECT_EQ(results.count(u'\n'), 8 + 2);

    for (const char *bad : {"80-80", "0", "1,x"}) {
        SCOPED_TRACE(bad);
        session()->setPortText(QString::fromLatin1(bad));
        tap(item("navRightButton"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertButton0"); }));
        EXPECT_EQ(transcript(), results);
        EXPECT_TRUE(visibleOnScreen("exportButton"));
        tap(item("alertButton0"));
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("alertLayer"); }));
    }

    session()->setPortText(QStringLiteral("1-65535"));
    auto screen = std::dynamic_pointer_cast<CPortScanViewController>(
        delegate.rootViewController()->heldScreen(toolFeature(TaskTypePortScan)));
    ASSERT_TRUE(screen);
    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return screen->portTrackerArr.size() >= 20; }));
    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return !screen->isScanning(); }));
    const QString probed = QString::number(screen->portTrackerArr.size());
    EXPECT_EQ(item("currentPort")->property("text").toString(), "Stopped");
    EXPECT_TRUE(transcript().endsWith("\t\tStopped after " + probed + " of 65535 ports.\n\n")) << transcript().toStdString();
    EXPECT_TRUE(caption().endsWith("(" + probed + " of 65535 ports scanned)")) << caption().toStdString();
}
