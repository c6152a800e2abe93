// The settings page on the real scene, reached from the tablet's toolbar: a value it
// refuses stays on show with its reason until it is fixed or cancelled, the addresses
// few users change wait behind "Advanced", and no menu row looks chosen beside it.
#include "platform/CUserDefaults.h"
#include "support/ShellTest.h"

namespace {

class SettingsPageTest : public ShellTest
{
protected:
    void openSettings()
    {
        tap(item("toolbar_settings"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("setting:whois/servers/ripe"); }));
        ASSERT_TRUE(settled("detailStack"));
    }
    void enter(const char *field, const char *text)
    {
        tap(item(field));
        press(Qt::Key_A, Qt::ControlModifier);
        for (const char character : std::string(text))
            QTest::keyClick(window, character);
        press(Qt::Key_Return);
    }
    QString textOf(const char *name) const { return item(name)->property("text").toString(); }
    // Drags the page up until the item is inside the window.
    bool scrollTo(const char *name)
    {
        QQuickItem *page = item("settingsFlick");
        const QPoint from = page->mapToScene(QPointF(5, page->height() - 20)).toPoint();
        for (int drag = 0; drag < 10; ++drag) {
            QQuickItem *target = item(name);
            const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            if (QRectF(0, 0, window->width(), window->height() - target->height()).contains(centre))
                return true;
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(window, from - QPoint(0, step * 30), 10);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 300), 10);
            waitFor([&] { return !page->property("moving").toBool(); });
        }
        return false;
    }
};

} // namespace

TEST_F(SettingsPageTest, RefusedValueStaysWithItsReasonUntilCancelled)
{
    start(QmlAppShell::Layout::Tablet);
    openSettings();
    enter("setting:whois/servers/ripe", "not a host");
    ASSERT_TRUE(visibleOnScreen("settingProblem:whois/servers/ripe"));
    const QString problem = textOf("settingProblem:whois/servers/ripe");

    // Away and back: the refused text and its reason are still there, not the old value.
    tap(item("toolbar_about"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("setting:whois/servers/ripe"); }));
    openSettings();
    EXPECT_EQ(textOf("setting:whois/servers/ripe"), "not a host");
    EXPECT_TRUE(visibleOnScreen("settingProblem:whois/servers/ripe"));
    EXPECT_EQ(textOf("settingProblem:whois/servers/ripe"), problem);
    EXPECT_EQ(CUserDefaults::settingValue("whois/servers/ripe"), "whois.ripe.net");

    tap(item("settingCancel:whois/servers/ripe"));
    EXPECT_EQ(textOf("setting:whois/servers/ripe"), "whois.ripe.net");
    EXPECT_FALSE(visibleOnScreen("settingProblem:whois/servers/ripe"));
    tap(item("toolbar_about"));
    openSettings();
    EXPECT_FALSE(visibleOnScreen("settingProblem:whois/servers/ripe"));
}

TEST_F(SettingsPageTest, AddressesOfOutsideServicesWaitBehindAdvanced)
{
    start(QmlAppShell::Layout::Tablet);
    openSettings();
    for (const char *field : {"setting:links/store_page_url", "setting:links/startup_service_url"})
        EXPECT_FALSE(visibleOnScreen(field)) << field;
    ASSERT_TRUE(scrollTo("settingsAdvanced"));
    tap(item("settingsAdvanced"));
    for (const char *field : {"setting:links/store_page_url", "setting:links/startup_service_url"})
        EXPECT_TRUE(waitFor([&] { return visibleOnScreen(field); })) << field;
    EXPECT_EQ(textOf("setting:links/store_page_url"), "https://ostrel.app/pro");
}

TEST_F(SettingsPageTest, NoMenuRowLooksChosenBesideSettings)
{
    start(QmlAppShell::Layout::Tablet);
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(waitFor([&] { return itemIn("toolMenuRow0", "toolMenuRowMark") != nullptr; }));
    openSettings();
    EXPECT_EQ(itemIn("toolMenuRow0", "toolMenuRowMark"), nullptr);
    tap(item("toolMenuRow0"));
    EXPECT_TRUE(waitFor([&] { return itemIn("toolMenuRow0", "toolMenuRowMark") != nullptr; }));
}
