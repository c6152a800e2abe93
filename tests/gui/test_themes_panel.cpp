// The tablet's theme panel in the real scene offscreen: the background picture behind
// the frame, a picture added through the photo picker's file path, made current and
// then deleted.
#include "Common/LocalizedStrings.h"
#include "shell/CThemeSettingViewController.h"
#include "support/PictureFiles.h"
#include "support/ShellTest.h"

#include <QUrl>

namespace {

class ThemePanelTest : public ShellTest
{
protected:
    int tileCount() const { return item("themeTiles")->property("count").toInt(); }
    bool isCurrent(int tile) const
    {
        QQuickItem *found = item(QStringLiteral("themeTile_%1").arg(tile).toLatin1().constData());
        return found && found->property("current").toBool();
    }
    QUrl background() const { return item("themePicture")->property("source").toUrl(); }
};

} // namespace

// The background at start-up is there at once; a picture chosen in the panel comes in
// from half opacity and ends at full.
TEST_F(ThemePanelTest, AChosenPictureFadesInFromHalfOpacity)
{
    start(QmlAppShell::Layout::Tablet);
    QQuickItem *shown = item("themeBackground");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->opacity(), 1.0);
    QList<qreal> opacities;
    QObject::connect(shown, &QQuickItem::opacityChanged, shown, [&] { opacities << shown->opacity(); });

    tap(item("toolbar_theme"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("themePanel") && tileCount() == 4; }));
    EXPECT_TRUE(opacities.isEmpty());   // opening the panel changes nothing
    const struct
    {
        int tile;
        const char *background;
    } cases[] = {{1, "qrc:/themes/pic2.png"}, {2, "qrc:/themes/pic3.png"}, {0, "qrc:/themes/default_bg.png"}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.tile);
        opacities.clear();
        tap(item(QStringLiteral("themeTile_%1").arg(entry.tile).toLatin1().constData()));
        ASSERT_TRUE(waitFor([&] { return isCurrent(entry.tile) && !opacities.isEmpty() && opacities.last() == 1.0; }));
        EXPECT_EQ(background(), QUrl(entry.background));
        EXPECT_EQ(opacities.first(), 0.5);
        EXPECT_TRUE(std::is_sorted(opacities.cbegin(), opacities.cend()));
    }
}

TEST_F(ThemePanelTest, APickedPictureBecomesTheBackgroundAndCanBeDeleted)
{
    start(QmlAppShell::Layout::Tablet);
    EXPECT_EQ(background(), QUrl("qrc:/themes/default_bg.png"));
    EXPECT_TRUE(visibleOnScreen("themeBackground"));

    tap(item("toolbar_theme"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("themePanel") && tileCount() == 4; }));
    EXPECT_TRUE(isCurrent(0));

    // The add tile opens the picker; the picker hands back a file's path.
    tap(item("themeTile_3"));
    QObject *picker = window->findChild<QObject *>("themePicker");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->property("visible").toBool(); }));
    const QString photo = home() + "/holiday.jpg";
    ASSERT_TRUE(PictureFiles::write(photo, PictureFiles::encoded(PictureFiles::noise(640, 480), "JPEG")));
    picker->setProperty("selectedFile", QUrl::fromLocalFile(photo));
    // As when the user has chosen that file and pressed Open.
    QMetaObject::invokeMethod(picker, "accepted");

    const QString saved = CThemeSettingViewController::userThemeFolder() + "/user_theme_1.png";
    ASSERT_TRUE(waitFor([&] { return tileCount() == 5 && isCurrent(3); }));
    EXPECT_EQ(background(), QUrl::fromLocalFile(saved));
    EXPECT_TRUE(waitFor([&] { return !picker->property("visible").toBool(); }));
    EXPECT_FALSE(visibleOnScreen("themeDelete_3"));   // the current picture cannot go

    // Another picture made current, the user picture can be deleted.
    tap(item("themeTile_1"));
    ASSERT_TRUE(waitFor([&] { return isCurrent(1) && visibleOnScreen("themeDelete_3"); }));
    EXPECT_EQ(background(), QUrl("qrc:/themes/pic2.png"));
    tap(item("themeDelete_3"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("alertButton1"); }));
    EXPECT_EQ(item("alertMessage")->property("text").toString(), LocalizedStrings::text("Theme_Delete_Picture_Key"));
    EXPECT_EQ(tileCount(), 5);
    tap(item("alertButton1"));
    ASSERT_TRUE(waitFor([&] { return tileCount() == 4; }));
    EXPECT_FALSE(QFile::exists(saved));

    tap(item("themePanelClose"));
    EXPECT_TRUE(waitFor([&] { return !visibleOnScreen("themePanel"); }));
}

// The theme button brings the panel back into the window each time, after the picker was
// opened and cancelled and after the panel was closed.
TEST_F(ThemePanelTest, TheThemeButtonOpensThePanelInTheWindowEachTime)
{
    start(QmlAppShell::Layout::Tablet);
    tap(item("toolbar_theme"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("themePanel") && tileCount() == 4; }));
    tap(item("themeTile_3"));
    QObject *picker = window->findChild<QObject *>("themePicker");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->property("visible").toBool(); }));
    QMetaObject::invokeMethod(picker, "reject");   // its Cancel button
    ASSERT_TRUE(waitFor([&] { return !picker->property("visible").toBool(); }));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tap(item("themePanelClose"));
        ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("themePanel"); }));
        tap(item("toolbar_theme"));
        ASSERT_TRUE(waitFor([&] {
            QQuickItem *panel = item("themePanel");
            return visibleOnScreen("themePanel") && panel->mapToScene(QPointF(0, panel->height())).y() <= window->height();
        }));
    }
}
