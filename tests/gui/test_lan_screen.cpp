// The LAN scan screen through the real scene offscreen, with the app inside the client's
// namespace of the test LAN: chosen from the menu, it scans at once behind the overlay
// and lists the devices found; a device's detail wakes it.
#include "adapters/QmlLanScanDetail.h"
#include "adapters/QmlLanScanView.h"
#include "lan/CLanScanWrapper.h"
#include "net/LanNetns.h"
#include "core/CDataSyncWrapper.h"
#include "platform/CUserDefaults.h"
#include "support/ShellTest.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QProcess>
#include <QGuiApplication>
#include <QSignalSpy>
#include <thread>

namespace {

class LanScreenGui : public LanNetnsOn<ShellTest>
{
protected:
    void SetUp() override
    {
        LanNetnsOn<ShellTest>::SetUp();
        if (IsSkipped())
            return;
        blockMachineNameServers();
        enterClient();
    }
    // The menu opens the scan screen, once it has asked for the current network as it
    // came on screen, and the screen scans.
    void openScanScreen(QmlAppShell::Layout layout = QmlAppShell::Layout::Phone)
    {
        start(layout);
        ASSERT_TRUE(waitFor([&] {
            return delegate.isLocationEnabled() && CLanScanWrapper::sharedLanScanAgent()->hasWirelessNetwork();
        }));
        tap(item("toolMenuRow6"));
        ASSERT_TRUE(waitFor([&] {
            return visibleOnScreen("lanScanPage") && (layout != QmlAppShell::Layout::Phone || settled("phoneStack"));
        }));
        // The engine's record outlives a test: one scanned by an earlier test is not
        // scanned on sight.
        if (!CLanScanWrapper::sharedLanScanAgent()->isScanning())
            tap(item("navRightButton"));
    }
    QmlLanScanView *lanView() const { return qobject_cast<QmlLanScanView *>(shell->currentScreenView()); }
    // The detail's "Copy text" in its share panel: the text put on the clipboard.
    QString copySharedText()
    {
        tap(item("lanDetailShare"));
        if (!waitFor([&] { return visibleOnScreen("share_copy"); }))
            return QString();
        tap(item("share_copy"));
        return QGuiApplication::clipboard()->text();
    }
    // Two networks on the client's one interface: scanned, then scanned again behind a
    // gateway with another hardware address.
    void scanTwoNetworksOfOneInterface()
    {
        ASSERT_EQ(cliInClient({"lanscan", "--pace", "2"}).status, 0);
        const NetworkNodePtr first = CNetworkNode::loadSavedFile(kGatewayMac);
        ASSERT_TRUE(first);
        first->displayName = "Lab";
        ASSERT_TRUE(first->coverSaveToFile());
        ASSERT_EQ(ip({"-n", ns("gw"), "link", "set", "br0", "address", "02:4f:53:00:00:02"}), 0);
        ASSERT_EQ(ip({"-n", ns("c"), "neigh", "flush", "all"}), 0);
        ASSERT_EQ(cliInClient({"lanscan", "--pace", "2"}).status, 0);
    }
    // The menu's LAN row, with networks scanned before, opens their list.
    void openNetworkList()
    {
        ASSERT_TRUE(waitFor([&] {
            return delegate.isLocationEnabled() && CLanScanWrapper::sharedLanScanAgent()->hasWirelessNetwork();
        }));
        tap(item("toolMenuRow6"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanNetworkRow1"); }));
        ASSERT_TRUE(settled(shell->isTabletLayout() ? "menuStack" : "phoneStack"));
    }
    // Each of the two network rows shows its lines whole, inside the row and clear of its
    // Delete button, with no part broken across lines.
    void expectNetworkLinesWhole() const
    {
        for (const QByteArray row : {"0", "1"}) {
            SCOPED_TRACE(row.toStdString());
            QQuickItem *lines = item(("lanNetworkDetail" + row).constData());
            QQuickItem *button = item(("lanNetworkRemove" + row).constData());
            QQuickItem *whole = item(("lanNetworkRow" + row).constData());
            ASSERT_TRUE(lines && button && whole);
            const auto inScene = [](QQuickItem *part) {
                return part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
            };
            EXPECT_FALSE(lines->property("truncated").toBool());
            // No part broken across lines (a date is read at a glance).
            const qsizetype parts = lines->property("text").toString().split(u'\u00b7').size();
            EXPECT_LE(lines->property("lineCount").toInt(), parts);
            EXPECT_GE(lines->height(), lines->property("contentHeight").toReal());
            EXPECT_LE(lines->property("contentWidth").toReal(), lines->width());
            EXPECT_TRUE(inScene(whole).contains(inScene(lines)));
            EXPECT_FALSE(inScene(lines).intersects(inScene(button)));
        }
    }
    // The detail row showing that label.
    QQuickItem *detailRow(const QString &label) const
    {
        auto *detail = qobject_cast<QmlLanScanDetail *>(shell->currentScreenView());
        for (int row = 0; detail && row < detail->rowCount(); ++row) {
            if (detail->index(row).data(QmlLanScanDetail::LabelRole).toString() == label)
                return item(QStringLiteral("lanDetailRow%1").arg(row).toLatin1().constData());
        }
        return nullptr;
    }
};

TEST_F(LanScreenGui, MenuOpensTheScanScreenWhichScansBehindTheOverlay)
{
    ASSERT_NO_FATAL_FAILURE(openScanScreen());
    ASSERT_TRUE(lanView());
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanProgressBar"); }));
    EXPECT_TRUE(lanView()->property("progressShown").toBool());

    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDevice_198.18.7.244"); }));
    EXPECT_TRUE(visibleOnScreen("lanDevice_198.18.7.241"));
    EXPECT_TRUE(visibleOnScreen("lanDevice_198.18.7.243"));
    // The scanning machine is listed and counted, with the local icon.
    EXPECT_TRUE(visibleOnScreen("lanDevice_198.18.7.242"));
    EXPECT_EQ(lanView()->index(1).data(QmlLanScanView::AddressRole).toString(), "198.18.7.242");
    EXPECT_EQ(lanView()->index(1).data(QmlLanScanView::IconRole).toString(), "local");
    EXPECT_EQ(item("lanResultCount")->property("text").toString(), "4/4");
    EXPECT_EQ(item("lanNetworkName")->property("text").toString(), "eth0");
    EXPECT_EQ(item("lanNetworkKind")->property("text").toString(), "Wired");
    EXPECT_EQ(item("lanAge")->property("text").toString(), "Just now");

    // The device's detail: Wake on LAN sends the magic packet behind its overlay.
    tap(item("lanDevice_198.18.7.243"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && settled("phoneStack"); }));
    EXPECT_EQ(item("navTitle")->property("text").toString(), "198.18.7.243");
    std::atomic<bool> listening = false;
    Received received;
    std::thread listener([&] { received = receiveOneWake(ns("a"), listening); });
    while (!listening)
        std::this_thread::yield();
    tap(detailRow("Wake on LAN"));
    EXPECT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailOverlayText"); }));
    listener.join();
    EXPECT_EQ(received.payload, QByteArray(6, char(0xFF)) + QByteArray::fromHex("001a2b000043").repeated(16));
    EXPECT_TRUE(waitFor([&] { return !visibleOnScreen("lanDetailOverlayText"); }));
    // The packet has no answer: the app says that it left.
    EXPECT_TRUE(waitFor([&] { return visibleOnScreen("bannerText"); }));
    EXPECT_EQ(item("bannerText")->property("text").toString(), "Wake-on-LAN packet sent");

    // Renamed, the device's detail carries its new name in the title.
    typeInto("lanDetailName", "nas");
    press(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return item("navTitle")->property("text").toString() == "nas"; }))
        << item("navTitle")->property("text").toString().toStdString();
    // "Copy text" of the shared detail carries the name and the note.
    typeInto("lanDetailNote", "rack");
    press(Qt::Key_Return);
    const QString copied = copySharedText();
    EXPECT_TRUE(copied.contains("\nName: nas\nNote: rack\nIP Address: 198.18.7.243\n")) << copied.toStdString();
}

// The overlay covers the LAN page alone: while a scan runs the user goes back, uses
// another tool, and comes back to the scan with its progress, which then ends as usual.
TEST_F(LanScreenGui, AppStaysUsableWhileAScanRunsAndTheScanKeepsItsProgress)
{
    // Slow enough that the scan outlasts the visit to another tool.
    ASSERT_TRUE(CUserDefaults::setValue("lan/sweep_interval_ms", 400));
    ASSERT_NO_FATAL_FAILURE(openScanScreen());
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanProgressBar"); }));
    ASSERT_TRUE(waitFor([&] { return item("lanProgressBar")->property("value").toReal() > 0; }));

    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolMenuRow0") && settled("phoneStack"); }));
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("hostField") && settled("phoneStack"); }));
    EXPECT_TRUE(CLanScanWrapper::sharedLanScanAgent()->isScanning());
    tap(item("navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolMenuRow6") && settled("phoneStack"); }));

    const qreal progressBefore = CLanScanWrapper::sharedLanScanAgent()->scanProgress();
    ASSERT_GT(progressBefore, 0);
    tap(item("toolMenuRow6"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanScanPage"); }));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanProgressBar"); }));
    EXPECT_GE(item("lanProgressBar")->property("value").toReal(), progressBefore - 1e-6);
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    EXPECT_EQ(item("lanResultCount")->property("text").toString(), "4/4");
    EXPECT_TRUE(visibleOnScreen("lanDevice_198.18.7.244"));
}

// A device's detail opens the tools on its address, running, and adds it to the servers
// through the edit panel, filled with its address and name.
TEST_F(LanScreenGui, DeviceDetailRunsToolsOnTheDeviceAndAddsItToTheServers)
{
    ASSERT_NO_FATAL_FAILURE(openScanScreen());
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    const auto openDetail = [&] {
        tap(item("lanDevice_198.18.7.243"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && settled("phoneStack"); }));
    };
    for (const QString tool : {"Ping", "Traceroute", "Port Scan"}) {
        SCOPED_TRACE(tool.toStdString());
        ASSERT_NO_FATAL_FAILURE(openDetail());
        tap(detailRow(tool));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolPage") && settled("phoneStack"); }));
        EXPECT_EQ(item("hostField")->property("text").toString(), "198.18.7.243");
        // It runs at once (a port scan shows only the open ports it has found).
        EXPECT_TRUE(waitFor([&] {
            return visibleOnScreen("runningIndicator") || item("transcriptView")->property("count").toInt() > 0;
        }));
        // Stopped (the bar's Stop on a phone), so that the next tool's run is the only one.
        if (visibleOnScreen("runningIndicator"))
            tap(item("navRightButton"));
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("runningIndicator"); }));
        // The end of a run may ask for a review: not now.
        if (waitFor([&] { return visibleOnScreen("alertLayer"); }, 1000))
            tap(item("alertButton0"));
        tap(item("navLeftButton"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && settled("phoneStack"); }));
        tap(item("navLeftButton"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanScanPage") && settled("phoneStack"); }));
    }

    ASSERT_NO_FATAL_FAILURE(openDetail());
    const QString shownName = item("navTitle")->property("text").toString();
    tap(detailRow("Add to Servers"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverEditPanel"); }));
    EXPECT_EQ(item("serverEditHost")->property("text").toString(), "198.18.7.243");
    EXPECT_EQ(item("serverEditName")->property("text").toString(), shownName);
    tap(itemIn("serverEditPanel", "navRightButton"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("serverEditPanel"); }));
    EXPECT_TRUE(CDataSyncWrapper::getAllServers().contains("198.18.7.243"));
}

// A device's own names reach the screen as it gave them: the gateway's row and its
// detail's title (the user named no other device) show its NetBIOS name, markup and all (never read as markup), and the detail labels
// the name and the workgroup with their source.
TEST_F(LanScreenGui, DeviceNamesShowAsGivenWithTheirSource)
{
    const QString markup = QStringLiteral("<b>STUDIO</b>");
    QProcess responder;
    responder.start(QStringLiteral("ip"), {"netns", "exec", ns("gw"), "python3", OSTREL_LAN_NAME_RESPONDER,
                                           "--netbios-name", markup, "--workgroup", "HOMENET"});
    ASSERT_TRUE(responder.waitForReadyRead(10000)) << responder.readAllStandardError().toStdString();
    ASSERT_NO_FATAL_FAILURE(openScanScreen());
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    responder.kill();
    responder.waitForFinished();
    // Text read as markup is narrower than the text itself (the tags are not drawn).
    const auto showsPlain = [&](QQuickItem *text) {
        if (!text || text->property("text").toString() != markup)
            return false;
        const QFontMetricsF metrics(text->property("font").value<QFont>());
        return text->property("contentWidth").toReal() >= metrics.horizontalAdvance(markup) - 1;
    };
    QQuickItem *nameText = nullptr;
    for (QQuickItem *child : item("lanDevice_198.18.7.241")->childItems()) {
        if (child->property("text").toString() == markup)
            nameText = child;
    }
    EXPECT_TRUE(showsPlain(nameText));

    tap(item("lanDevice_198.18.7.241"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && settled("phoneStack"); }));
    EXPECT_TRUE(showsPlain(item("navTitle")));
    ASSERT_TRUE(detailRow("Name (NetBIOS)"));
    ASSERT_TRUE(detailRow("Workgroup (NetBIOS)"));
    auto *detail = qobject_cast<QmlLanScanDetail *>(shell->currentScreenView());
    for (int row = 0; row < detail->rowCount(); ++row) {
        if (detail->index(row).data(QmlLanScanDetail::LabelRole).toString() == u"Name (NetBIOS)")
            EXPECT_TRUE(showsPlain(item(QStringLiteral("lanDetailValue%1").arg(row).toLatin1().constData())));
    }
}

// Two wired networks on one interface: each row says the user's name first, else the
// network's own, and under it what tells them apart (the network's own name when the
// user named it, the gateway, the last scan).
TEST_F(LanScreenGui, NetworkListTellsNetworksOfOneInterfaceApart)
{
    ASSERT_NO_FATAL_FAILURE(scanTwoNetworksOfOneInterface());
    start(QmlAppShell::Layout::Phone);
    ASSERT_NO_FATAL_FAILURE(openNetworkList());
    // Shown with its parts kept whole on their lines: spaces within a part do not break.
    const auto text = [&](const char *name) {
        return item(name)->property("text").toString().replace(QChar(0xa0), u' ');
    };
    EXPECT_EQ(text("lanNetworkName0"), "eth0");   // the current network first
    EXPECT_TRUE(text("lanNetworkDetail0").startsWith("Gateway 198.18.7.241 \u00b7 Last scan "))
        << text("lanNetworkDetail0").toStdString();
    EXPECT_EQ(text("lanNetworkName1"), "Lab");
    EXPECT_TRUE(text("lanNetworkDetail1").startsWith("eth0 \u00b7 Gateway 198.18.7.241 \u00b7 Last scan "))
        << text("lanNetworkDetail1").toStdString();
    expectNetworkLinesWhole();
    // A smaller phone: the date no longer fits beside the button.
    ASSERT_TRUE(resizeTo(360, 640, false));
    ASSERT_TRUE(waitFor([&] { return item("lanNetworkRow0")->width() == 360; }));
    expectNetworkLinesWhole();
}

// In a window too short for all the devices, the list glides to the row it is asked for
// (the row at the top, or the list at its end), and stays put for the row already there.
TEST_F(LanScreenGui, ScrollingToADeviceRowIsAnimated)
{
    ASSERT_NO_FATAL_FAILURE(openScanScreen());
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    ASSERT_TRUE(resizeTo(360, 300, false));
    QQuickItem *list = item("lanDevices");
    QObject *animation = window->findChild<QObject *>("lanScrollAnimation");
    ASSERT_TRUE(list && animation);
    ASSERT_EQ(list->property("count").toInt(), 4);
    const auto contentY = [&] { return list->property("contentY").toReal(); };
    const auto end = [&] { return list->property("contentHeight").toReal() - list->height(); };
    ASSERT_TRUE(waitFor([&] { return end() > 0; }));   // the rows no longer all fit
    lanView()->scrollToRow(0);
    ASSERT_TRUE(waitFor([&] { return contentY() == 0; }));

    QSignalSpy runs(animation, SIGNAL(runningChanged(bool)));
    qreal standing = 0;
    for (const int row : {3, 0, 0, 1}) {
        SCOPED_TRACE(row);
        const qreal target = std::min<qreal>(row * 60, end());
        runs.clear();
        lanView()->scrollToRow(row);
        EXPECT_TRUE(waitFor([&] { return !animation->property("running").toBool() && qFuzzyCompare(contentY() + 1, target + 1); }));
        // It glides whenever it moves.
        EXPECT_EQ(!runs.isEmpty() && runs.first().first().toBool(), target != standing);
        standing = target;
    }
}

// The network went away between the scan and the wake (its link down, so no route leads
// anywhere): the banner says that the packet could not be sent.
TEST_F(LanScreenGui, WakeOnLanThatCannotBeSentSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openScanScreen());
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDevice_198.18.7.243"); }));
    ASSERT_TRUE(settled("phoneStack"));
    tap(item("lanDevice_198.18.7.243"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && settled("phoneStack"); }));
    ASSERT_EQ(ip({"-n", ns("c"), "link", "set", "eth0", "down"}), 0);

    tap(detailRow("Wake on LAN"));
    EXPECT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailOverlayText"); }));
    EXPECT_TRUE(waitFor([&] { return !visibleOnScreen("lanDetailOverlayText"); }));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("bannerText"); }));
    EXPECT_EQ(item("bannerText")->property("text").toString(), "The wake-on-LAN packet could not be sent");
}

// Whether item is drawn inside the stack of that name.
bool isIn(const QQuickItem *item, const QQuickItem *stack)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up == stack)
            return true;
    }
    return false;
}

// On the tablet the scan reads in the wide detail area, not in the menu's column; the
// network's and a device's details open above it there, Back goes back to the scan, and
// the scan's own Close empties the area. A layout switch keeps the scan and its detail.
TEST_F(LanScreenGui, OnTheTabletTheScanAndItsDetailsUseTheDetailArea)
{
    ASSERT_NO_FATAL_FAILURE(openScanScreen(QmlAppShell::Layout::Auto));
    ASSERT_TRUE(resizeTo(1180, 820, true));
    QQuickItem *detailArea = item("detailStack");
    EXPECT_TRUE(isIn(item("lanScanPage"), detailArea));
    EXPECT_FALSE(isIn(item("lanScanPage"), item("menuStack")));
    EXPECT_EQ(item("lanScanPage")->width(), detailArea->width());
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDevice_198.18.7.244"); }));

    // The network's detail above the scan: its name and note go into "Copy text".
    tap(item("lanHeader"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && !visibleOnScreen("lanScanPage"); }));
    EXPECT_TRUE(isIn(item("lanDetailPage"), detailArea));
    typeInto("lanDetailName", "Lab");
    press(Qt::Key_Return);
    typeInto("lanDetailNote", "upstairs");
    press(Qt::Key_Return);
    const QString copied = copySharedText();
    EXPECT_TRUE(copied.contains("\nName: Lab\nNote: upstairs\nNetwork: 198.18.7.0/24\n")) << copied.toStdString();

    // Back goes back to the scan, which shows the new name.
    tap(itemIn("lanDetailPage", "navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanScanPage") && !visibleOnScreen("lanDetailPage"); }));
    EXPECT_EQ(item("lanNetworkName")->property("text").toString(), "Lab");

    // A device's detail moves with the scan to the phone's stack and back.
    tap(item("lanDevice_198.18.7.243"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage"); }));
    ASSERT_TRUE(resizeTo(390, 800, false));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && isIn(item("lanDetailPage"), item("phoneStack")); }));
    EXPECT_EQ(item("phoneStack")->property("depth").toInt(), 3) << "the menu, the scan and the detail";
    ASSERT_TRUE(resizeTo(1180, 820, true));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && isIn(item("lanDetailPage"), item("detailStack")); }));
    tap(itemIn("lanDetailPage", "navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanScanPage") && isIn(item("lanScanPage"), item("detailStack")); }));

    // The scan's Close leaves the detail area empty, the menu in its column.
    tap(itemIn("lanScanPage", "navLeftButton"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanScanPage"); }));
    EXPECT_EQ(item("detailStack")->property("depth").toInt(), 0);
    EXPECT_TRUE(visibleOnScreen("toolMenuRow6"));
}

// On the tablet the scanning machine's detail lists its own IPv6 address on the link, and
// the detail's bar button, which goes back to the scan, says so.
TEST_F(LanScreenGui, OnTheTabletTheLocalDeviceDetailListsItsIPv6AndGoesBackToTheScan)
{
    ASSERT_NO_FATAL_FAILURE(openScanScreen(QmlAppShell::Layout::Auto));
    ASSERT_TRUE(resizeTo(1180, 820, true));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("lanProgressBar"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDevice_198.18.7.242"); }));
    tap(item("lanDevice_198.18.7.242"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanDetailPage") && !visibleOnScreen("lanScanPage"); }));
    auto *detail = qobject_cast<QmlLanScanDetail *>(shell->currentScreenView());
    ASSERT_TRUE(detail);
    QStringList ipv6;
    for (int row = 0; row < detail->rowCount(); ++row) {
        if (detail->index(row).data(QmlLanScanDetail::LabelRole).toString() == "IPv6 Address")
            ipv6 << detail->index(row).data(QmlLanScanDetail::ValueRole).toString();
    }
    EXPECT_EQ(ipv6, QStringList({"fe80::4f:53ff:fe00:42"}));
    EXPECT_TRUE(detailRow("IPv6 Address") && detailRow("IPv6 Address")->isVisible());

    // One button, on the leading side as on the phone, named for where it leads.
    EXPECT_EQ(itemIn("lanDetailPage", "navRightButton"), nullptr);
    QQuickItem *back = itemIn("lanDetailPage", "navLeftButton");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->property("text").toString(), "Back");
    EXPECT_EQ(back->property("name").toString(), "Back to LAN Scan");
    tap(back);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("lanScanPage") && !visibleOnScreen("lanDetailPage"); }));
}

// In the tablet's narrow menu column each network row shows its lines whole (the last
// scan's date included), beside or under the Delete button but never behind it.
TEST_F(LanScreenGui, OnTheTabletNetworkRowsShowTheirLinesWhole)
{
    ASSERT_NO_FATAL_FAILURE(scanTwoNetworksOfOneInterface());
    start(QmlAppShell::Layout::Tablet);
    ASSERT_TRUE(resizeTo(800, 800, true));
    ASSERT_NO_FATAL_FAILURE(openNetworkList());
    EXPECT_LT(item("lanNetworkRow0")->width(), 360) << "the menu's column";
    expectNetworkLinesWhole();
}

} // namespace
