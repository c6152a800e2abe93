// The saved server screens through the real scene offscreen, in both layouts: Servers
// from the menu lists the saved servers by name; one is removed with the confirmation;
// a row opens the tool picker, whose edit panel renames the server and retitles it, and
// whose Port Scan row opens the port scan on the server's port at once (loopback only).
#include "adapters/QmlPortScanSession.h"
#include "Common/LocalizedStrings.h"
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
    // Servers from the menu, on a phone.
    void openServerList()
    {
        start(QmlAppShell::Layout::Phone);
        tap(item("toolMenuRow7"));
        ASSERT_TRUE(settled("phoneStack"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverListPage"); }));
    }
    int rowCount() const { return item("tickedList")->property("count").toInt(); }
    // Replaces a field's text as a user does: select all, type.
    void retype(const char *field, const QString &text)
    {
        tap(item(field));
        press(Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : text)
            QTest::keyClick(window, character.toLatin1());
    }
    // Fills the open edit panel and presses Save.
    void fillPanel(const QString &name, const QString &host, const QString &ports)
    {
        retype("serverEditName", name);
        retype("serverEditHost", host);
        retype("serverEditPorts", ports);
        tap(itemIn("serverEditPanel", "navRightButton"));
    }
    QString rowTitle(int row) const
    {
        QQuickItem *shown = item(QStringLiteral("listRow%1").arg(row).toLatin1().constData());
        return shown ? shown->property("title").toString() : QString();
    }
};

// Add opens the edit panel on a new server. A host changed to one that another server
// has is refused in the panel with nothing stored; another host moves the server.
TEST_F(ServerScreensGui, AddAndAnEditThatWouldOverwriteAnotherServer)
{
    openServerList();
    EXPECT_EQ(item("listRow0")->height(), 60);
    for (const char *name : {"srv9", "srv10"}) {
        tap(item("navRightButton"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverEditPanel"); }));
        EXPECT_EQ(itemIn("serverEditPanel", "navTitle")->property("text").toString(),
                  LocalizedStrings::text("ServerEdit_Add_Title_Key"));
        fillPanel(name, QStringLiteral("%1.invalid").arg(name), "22");
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("serverEditPanel"); }));
    }
    ASSERT_TRUE(waitFor([&] { return rowCount() == 2; }));
    EXPECT_EQ(rowTitle(0), "srv9");
    EXPECT_EQ(rowTitle(1), "srv10");

    tap(item("listRow1"));
    ASSERT_TRUE(settled("phoneStack"));
    tap(item("navRightButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverEditPanel"); }));
    EXPECT_EQ(item("serverEditPorts")->property("text").toString(), "22");
    fillPanel("srv10", "srv9.invalid", "80");
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("serverEditError"); }));
    EXPECT_EQ(item("serverEditError")->property("text").toString(),
              LocalizedStrings::format("Server_Host_Taken_Key", "srv9.invalid"));
    ServerMap stored = CDataSyncWrapper::getAllServers();
    EXPECT_EQ(stored.keys(), (QStringList{"srv10.invalid", "srv9.invalid"}));
    EXPECT_EQ(stored.value("srv9.invalid")->strServerName, "srv9");
    EXPECT_EQ(stored.value("srv9.invalid")->strServerPort, "22");

    // A port list the port scan cannot walk is refused too.
    fillPanel("srv10", "srv11.invalid", "99999");
    EXPECT_EQ(item("serverEditError")->property("text").toString(),
              LocalizedStrings::text("RecentTaskView_Port_Error_Key"));
    fillPanel("srv10", "srv11.invalid", "80");
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("serverEditPanel"); }));
    stored = CDataSyncWrapper::getAllServers();
    EXPECT_EQ(stored.keys(), (QStringList{"srv11.invalid", "srv9.invalid"}));
    EXPECT_EQ(stored.value("srv11.invalid")->strServerPort, "80");
}

// The search field keeps the keyboard while the user types, finds hosts as well as
// names, says when nothing matches, and Cancel empties it and shows every server.
TEST_F(ServerScreensGui, SearchByTypingNamesAndHosts)
{
    for (const auto &[name, host] : {std::pair{"Alpha", "127.0.0.1"}, {"srv9", "srv9.invalid"}, {"srv10", "srv10.invalid"}}) {
        CServerItem server;
        server.updateServerURL(host);
        server.strServerName = name;
        ASSERT_TRUE(CDataSyncWrapper::addOneServer(server));
    }
    openServerList();
    ASSERT_TRUE(waitFor([&] { return rowCount() == 3; }));
    QQuickItem *field = item("serverSearchField");
    tap(field);
    for (const char character : QByteArray("127.0")) {
        QTest::keyClick(window, character);
        ASSERT_TRUE(field->hasActiveFocus()) << character;
    }
    EXPECT_EQ(field->property("text").toString(), "127.0");
    ASSERT_TRUE(waitFor([&] { return rowCount() == 1 && rowTitle(0) == "Alpha"; }));

    QTest::keyClick(window, 'x');
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("emptyRowText"); }));
    EXPECT_EQ(item("emptyRowText")->property("text").toString(), LocalizedStrings::text("ServerListView_Cell_NoMatch_Key"));

    tap(item("serverSearchCancel"));
    EXPECT_EQ(field->property("text").toString(), "");
    ASSERT_TRUE(waitFor([&] { return rowCount() == 3; }));
    EXPECT_FALSE(visibleOnScreen("serverSearchCancel"));

    // After a removal the list stays in name order (the store keeps srv10 before srv9).
    tap(item("tickCircle0"));
    tap(item("listRemoveButton"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertButton1"); }));
    tap(item("alertButton1"));
    ASSERT_TRUE(waitFor([&] { return rowCount() == 2; }));
    EXPECT_EQ(rowTitle(0), "srv9");
    EXPECT_EQ(rowTitle(1), "srv10");
}

TEST_F(ServerScreensGui, Phone)
{
    run(QmlAppShell::Layout::Phone);
}

TEST_F(ServerScreensGui, Tablet)
{
    run(QmlAppShell::Layout::Tablet);
}

} // namespace
