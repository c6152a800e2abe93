// The saved server screens through the real scene offscreen, in both layouts: Servers
// from the menu lists the saved servers by name; one is removed with the confirmation;
// a row opens the tool picker, whose edit panel renames the server and retitles it, and
// whose Port Scan row opens the port scan on the server's port at once (loopback only).
#include "adapters/QmlPortScanSession.h"
#include "core/CDataSyncWrapper.h"
#include "support/ShellTest.h"

#include <QTcpServer>

namespace {

class ServerScreensGui : public ShellTest
{
protected:
    void run(QmlAppShell::Layout layout)
    {
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        const QString port = QString::number(listener.serverPort());
        start(layout);
        for (const char *name : {"srv10", "srv9", "Alpha"}) {
            // Only Alpha runs a tool: on loopback.
            CServerItem server;
            server.updateServerURL(QLatin1String(name) == "Alpha" ? QStringLiteral("127.0.0.1")
                                                                   : QStringLiteral("%1.invalid").arg(name));
            server.strServerName = name;
            server.strServerPort = port;
            ASSERT_TRUE(CDataSyncWrapper::addOneServer(server));
        }
        const bool tablet = layout == QmlAppShell::Layout::Tablet;
        const char *stack = tablet ? "menuStack" : "phoneStack";

        tap(item("toolMenuRow7"));
        ASSERT_TRUE(settled(stack));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverListPage"); }));
        QQuickItem *list = item("tickedList");
        ASSERT_TRUE(waitFor([&] { return list->property("count").toInt() == 3; }));
        EXPECT_EQ(rowTitle(0), "Alpha");
        EXPECT_EQ(rowTitle(1), "srv9");
        EXPECT_EQ(rowTitle(2), "srv10");

        // srv9 goes after Yes on the confirmation.
        tap(item("tickCircle1"));
        tap(item("listRemoveButton"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertButton1"); }));
        tap(item("alertButton1"));
        ASSERT_TRUE(waitFor([&] { return list->property("count").toInt() == 2; }));
        EXPECT_FALSE(CDataSyncWrapper::getAllServers().contains("srv9.invalid"));

        tap(item("listRow0"));
        ASSERT_TRUE(settled(stack));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolPickerPage"); }));
        EXPECT_EQ(item("navTitle")->property("text").toString(), "Alpha");

        tap(item("navRightButton"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverEditPanel"); }));
        QQuickItem *name = item("serverEditName");
        ASSERT_TRUE(waitFor([&] { return name->hasActiveFocus(); }));
        QTest::keyClick(window, Qt::Key_End);
        for (const char character : QByteArray(" one"))
            QTest::keyClick(window, character);
        tap(itemIn("serverEditPanel", "navRightButton"));
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("serverEditPanel"); }));
        EXPECT_EQ(item("navTitle")->property("text").toString(), "Alpha one");
        EXPECT_EQ(CDataSyncWrapper::getAllServers().value("127.0.0.1")->strServerName, "Alpha one");

        tap(item("toolPickerRow3"));
        if (!tablet)
            ASSERT_TRUE(settled(stack));
        QmlPortScanSession *scan = nullptr;
        ASSERT_TRUE(waitFor([&] { return (scan = qobject_cast<QmlPortScanSession *>(shell->currentScreenView())); }));
        ASSERT_TRUE(waitFor([&] { return transcript().contains(port); }, 10000)) << transcript().toStdString();
        // The picker stays where it was: under the tool on a phone, beside it on a tablet.
        EXPECT_EQ(visibleOnScreen("toolPickerPage"), tablet);
    }
    QString rowTitle(int row) const
    {
        QQuickItem *shown = item(QStringLiteral("listRow%1").arg(row).toLatin1().constData());
        return shown ? shown->property("title").toString() : QString();
    }
};

TEST_F(ServerScreensGui, Phone)
{
    run(QmlAppShell::Layout::Phone);
}

TEST_F(ServerScreensGui, Tablet)
{
    run(QmlAppShell::Layout::Tablet);
}

} // namespace
