// The tools' help pages in the real scene offscreen, both layouts: each tool screen's
// help button opens its own page, and About lists them all beside the licence and the
// data folder, which it opens through the desktop.
#include "Common/LocalizedStrings.h"
#include "screens/ToolCatalog.h"
#include "support/ShellTest.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>

namespace {

// Stands in for the desktop's file manager: remembers the addresses handed to it.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class HelpPagesTest : public ShellTest, public ::testing::WithParamInterface<QmlAppShell::Layout>
{
protected:
    bool phone() const { return GetParam() == QmlAppShell::Layout::Phone; }
    // The help page on show is the one of the tool of that name, and Done closes it.
    void expectPageOf(const QString &name, const char *titleKey)
    {
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("helpPage"); }));
        const std::optional<ToolHelp> help = ToolCatalog::help(name);
        ASSERT_TRUE(help);
        EXPECT_EQ(itemIn("helpPage", "navTitle")->property("text").toString(),
                  LocalizedStrings::format("Help_Title_Key", LocalizedStrings::text(QLatin1String(titleKey))));
        EXPECT_EQ(item("helpSummary")->property("text").toString(), help->summary);
        EXPECT_EQ(item("helpResults")->property("text").toString(), help->results);
        EXPECT_FALSE(help->fields.isEmpty());
        const QString fields = item("helpFields")->property("text").toString();
        for (const auto &[field, meaning] : help->fields)
            EXPECT_TRUE(fields.contains(field.toHtmlEscaped()) && fields.contains(meaning.toHtmlEscaped())) << field.toStdString();
        tap(itemIn("helpPage", "navRightButton"));
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("helpPage"); }));
    }
    void openAbout()
    {
        tap(item(phone() ? "navRightButton" : "toolbar_about"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("aboutDataFolder"); }));
        ASSERT_TRUE(settled(phone() ? "phoneStack" : "detailStack"));
    }
    // The About page scrolled so that the item is inside the window (as far as it goes).
    QQuickItem *scrolledTo(const char *name)
    {
        QQuickItem *found = item(name);
        QQuickItem *scroll = item("aboutScroll");
        if (!found || !scroll)
            return found;
        const auto *content = scroll->property("contentItem").value<QQuickItem *>();
        const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
        scroll->setProperty("contentY", std::clamp(found->mapToItem(content, QPointF()).y() - 20, 0.0, std::max(end, 0.0)));
        return found;
    }
};

} // namespace

TEST_P(HelpPagesTest, EachToolScreenOpensItsOwnHelpPage)
{
    start(GetParam());
    int row = 0;
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        SCOPED_TRACE(tool.name);
        tap(item(QStringLiteral("toolMenuRow%1").arg(row++).toLatin1().constData()));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolPage"); }));
        ASSERT_TRUE(settled(phone() ? "phoneStack" : "detailStack"));
        tap(itemIn("toolPage", "helpButton"));
        ASSERT_NO_FATAL_FAILURE(expectPageOf(QString::fromLatin1(tool.name), tool.titleKey));
        EXPECT_TRUE(visibleOnScreen("toolPage")) << "the tool screen stays under its help";
        if (phone()) {
            tap(itemIn("toolPage", "navLeftButton"));
            ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("toolPage"); }));
            ASSERT_TRUE(settled("phoneStack"));
        }
    }
}

TEST_P(HelpPagesTest, AboutShowsTheDataFolderOpensItAndListsEveryHelpPage)
{
    start(GetParam());
    ASSERT_NO_FATAL_FAILURE(openAbout());
    EXPECT_EQ(item("aboutDataFolder")->property("text").toString(), home());
    EXPECT_TRUE(item("aboutLicense")->property("text").toString().contains(qVersion()));

    UrlRecorder desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
    tap(scrolledTo("aboutOpenDataFolder"));
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(home())});

    // The host tools and the LAN scan, each with its own page.
    std::vector<std::pair<QString, const char *>> tools;
    for (const ToolDescriptor &tool : ToolCatalog::tools())
        tools.emplace_back(QString::fromLatin1(tool.name), tool.titleKey);
    tools.emplace_back("lan", "LanScanView_Title_Key");
    for (const auto &[name, titleKey] : tools) {
        SCOPED_TRACE(name.toStdString());
        tap(scrolledTo(("aboutHelp_" + name).toLatin1().constData()));
        ASSERT_NO_FATAL_FAILURE(expectPageOf(name, titleKey));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HelpPagesTest,
                         ::testing::Values(QmlAppShell::Layout::Phone, QmlAppShell::Layout::Tablet),
                         [](const auto &info) { return info.param == QmlAppShell::Layout::Phone ? "Phone" : "Tablet"; });

#include "test_help_pages.moc"
