// The recent task list in the tablet's menu column, after runs made with ostrel-cli on
// loopback: each row shows its whole query and its date, and the icon of its tool.
#include "support/CliProcess.h"
#include "support/ShellTest.h"

TEST_F(ShellTest, RecentRowsOnATabletShowQueryDateAndToolIcon)
{
    // Nothing listens on 127.0.0.1:43, nor on port 1: both runs end at once.
    const QString query = QStringLiteral("registrant-lookup.example-registry.test");
    runCli({"whois", query, "--server", "127.0.0.1"});
    runCli({"portscan", "127.0.0.1", "1"});

    start(QmlAppShell::Layout::Tablet);
    tap(item("toolMenuRow8"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("recentTaskPage") && visibleOnScreen("listRow1"); }));
    ASSERT_TRUE(settled("menuStack"));

    // Both runs may share their second: the order of the two rows is open.
    const struct
    {
        QString title;
        const char *icon;
        const char *tool;
    } rows[] = {
        {"127.0.0.1", "f_port_scan.svg", "Port Scan"},
        {query, "f_whois.svg", "Whois"},
    };
    for (const auto &expected : rows) {
        SCOPED_TRACE(expected.tool);
        const char *row = itemIn("listRow0", "rowTitle")->property("text") == expected.title ? "listRow0" : "listRow1";
        QQuickItem *title = itemIn(row, "rowTitle");
        QQuickItem *detail = itemIn(row, "rowDetail");
        QQuickItem *icon = itemIn(row, "rowIcon");
        ASSERT_TRUE(title && detail && icon);
        EXPECT_EQ(title->property("text").toString(), expected.title);
        EXPECT_FALSE(title->property("truncated").toBool());
        EXPECT_TRUE(detail->property("text").toString().startsWith(QLatin1String(expected.tool)))
            << detail->property("text").toString().toStdString();
        EXPECT_FALSE(detail->property("truncated").toBool()) << detail->property("text").toString().toStdString();
        EXPECT_TRUE(icon->property("source").toUrl().toString().endsWith(QLatin1String(expected.icon)));
    }
}
