// Where the window turns from the phone layout to the tablet layout, a tool screen does
// not get narrower than on a phone: the tablet's tool area there is at least as wide as a
// phone's own window.
#include "support/ShellTest.h"

TEST_F(ShellTest, ToolAreaAtTheSwitchIsAsWideAsAPhone)
{
    const int phoneWidth = QmlAppShell::initialWindowSize(false, QSize()).width();
    start(QmlAppShell::Layout::Auto);
    const int switchWidth = QmlAppShell::kTabletMinimumWidth;
    ASSERT_TRUE(resizeTo(switchWidth - 1, 700, false));
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return itemIn("toolPage", "hostField"); }));
    EXPECT_EQ(item("toolPage")->width(), switchWidth - 1);

    ASSERT_TRUE(resizeTo(switchWidth, 700, true));
    ASSERT_TRUE(waitFor([&] { return itemIn("detailStack", "hostField"); }));
    QTest::qWait(50);
    EXPECT_GE(item("toolPage")->width(), phoneWidth) << "at " << switchWidth << " px";
}
