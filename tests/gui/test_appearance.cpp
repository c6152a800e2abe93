// The app's look follows the desktop: dark windows when the desktop portal's settings say
// the user prefers them (read at start and followed as they change, light without a
// portal), and text as large as the desktop's font makes it. The real scene, offscreen,
// with a stand-in portal on the test's own session bus.
#include "support/FakeSettingsPortal.h"
#include "support/PrivateBusShellTest.h"

#include <QFont>
#include <QGuiApplication>
#include <QScopeGuard>
#include <optional>

namespace {

const QColor kLightPage("#F4F4F6");
const QColor kDarkPage("#18181A");

class AppearanceTest : public PrivateBusShellTest
{
protected:
    void TearDown() override
    {
        ShellTest::TearDown();
        portal.reset();
    }
    // The page colour the window is drawn with, once the desktop's answer is in.
    QColor pageColour()
    {
        EXPECT_TRUE(waitFor([&] { return shell->appearanceSettled(); }));
        return window->color();
    }
    // The pixel size of the phone menu's title and of the Ping row's.
    std::pair<int, int> labelSizes() const
    {
        return {item("navTitle")->property("font").value<QFont>().pixelSize(),
                itemIn("toolMenuRow0", "toolMenuRowTitle")->property("font").value<QFont>().pixelSize()};
    }

    std::unique_ptr<FakeSettingsPortal> portal;
};

} // namespace

TEST_F(AppearanceTest, FollowsTheDesktopsDarkPreference)
{
    struct Case
    {
        const char *desktop;
        std::optional<uint> scheme;   // none: no portal on the bus
        FakeSettingsPortal::Version version;
        QColor page;
    };
    const Case cases[] = {
        {"no portal", std::nullopt, FakeSettingsPortal::Version::ReadOne, kLightPage},
        {"no preference", 0u, FakeSettingsPortal::Version::ReadOne, kLightPage},
        {"prefers dark", 1u, FakeSettingsPortal::Version::ReadOne, kDarkPage},
        {"prefers light", 2u, FakeSettingsPortal::Version::ReadOne, kLightPage},
        {"prefers dark, older portal", 1u, FakeSettingsPortal::Version::ReadOnly, kDarkPage},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.desktop);
        if (each.scheme) {
            portal = std::make_unique<FakeSettingsPortal>(PrivateSessionBus::address(), *each.scheme, each.version);
            ASSERT_TRUE(portal->registered);
        }
        start(QmlAppShell::Layout::Phone);
        EXPECT_EQ(pageColour(), each.page);
        shell.reset();
        portal.reset();
    }
}

// The user switches while the app runs: it follows both ways.
TEST_F(AppearanceTest, FollowsASwitchWhileRunning)
{
    portal = std::make_unique<FakeSettingsPortal>(PrivateSessionBus::address(), 0u);
    ASSERT_TRUE(portal->registered);
    start(QmlAppShell::Layout::Tablet);
    ASSERT_EQ(pageColour(), kLightPage);
    portal->change(1);
    EXPECT_TRUE(waitFor([&] { return window->color() == kDarkPage; }));
    EXPECT_EQ(item("navTitle")->property("color").value<QColor>(), QColor("#E6E6EA"));
    portal->change(2);
    EXPECT_TRUE(waitFor([&] { return window->color() == kLightPage; }));
}

// A larger desktop font makes the labels larger, at once and in a window opened with it;
// the usual font (9 pt) and a smaller one keep the sizes the pages are drawn with.
TEST_F(AppearanceTest, LabelsFollowTheDesktopFont)
{
    const QFont usual = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(usual); });
    start(QmlAppShell::Layout::Phone);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolMenuRow0"); }));
    ASSERT_EQ(labelSizes(), std::make_pair(18, 17));

    QFont large = usual;
    large.setPointSize(18);   // 24 px at 96 dpi: twice the usual
    QGuiApplication::setFont(large);
    EXPECT_TRUE(waitFor([&] { return labelSizes() == std::make_pair(36, 34); }))
        << labelSizes().first << " " << labelSizes().second;

    shell.reset();
    start(QmlAppShell::Layout::Phone);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolMenuRow0"); }));
    EXPECT_EQ(labelSizes(), std::make_pair(36, 34));

    QFont small = usual;
    small.setPointSize(7);
    QGuiApplication::setFont(small);
    EXPECT_TRUE(waitFor([&] { return labelSizes() == std::make_pair(18, 17); }));
}
