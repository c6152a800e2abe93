// The first window at twice the scale, as on a high-density screen: whichever layout it
// opens in, it is no taller than the screen, and in the layout the screen's width
// chooses it fits the screen.
#include "support/ShellTest.h"

#include <QScreen>

namespace {

// Before the application starts: the scale is read when it does.
const bool kScaledTwice = qputenv("QT_SCALE_FACTOR", "2");

class ScaledWindowTest : public ShellTest, public ::testing::WithParamInterface<QmlAppShell::Layout>
{
};

} // namespace

TEST_P(ScaledWindowTest, FirstWindowFitsTheScreen)
{
    ASSERT_TRUE(kScaledTwice);
    start(GetParam());
    const QSize available = window->screen()->availableGeometry().size();
    // A forced tablet layout keeps its minimum width, whatever the screen.
    if (GetParam() != QmlAppShell::Layout::Tablet)
        EXPECT_LE(window->width(), available.width());
    EXPECT_LE(window->height(), available.height()) << "screen " << available.height() << " high";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScaledWindowTest,
                         ::testing::Values(QmlAppShell::Layout::Auto, QmlAppShell::Layout::Phone,
                                           QmlAppShell::Layout::Tablet));
