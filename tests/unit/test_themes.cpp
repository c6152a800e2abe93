// The tablet's background themes on real files: presets, user pictures in the caches,
// the current picture with its fallback, the moves of earlier versions, the size limit
// and the refusal of files that hold no usable picture.
#include "Common/AppPaths.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "platform/CUserDefaults.h"
#include "shell/CPathManager.h"
#include "shell/CThemeSettingViewController.h"
#include "shell/HLVDImage.h"
#include "support/PictureFiles.h"
#include "support/RecordingAlerts.h"
#include "support/FullDiskHome.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The panel's view: what it was last asked to show.
struct RecordingThemeUI : CThemePanelUI
{
    void setTiles(const std::vector<CThemeImageView> &shown) override { tiles = shown; }
    void setBackgroundImage(const QString &path, bool fadeIn) override
    {
        background = path;
        fades << fadeIn;
    }
    void presentPhotoPicker() override { pickerOpen = true; }
    void dismissPhotoPicker() override { pickerOpen = false; }
    void setSaving(bool on) override { saving = on; }
    void closePanel() override { closed = true; }

    std::vector<CThemeImageView> tiles;
    QString background;
    QList<bool> fades;   // per picture shown: whether it faded in
    bool pickerOpen = false, saving = false, closed = false;
};

class ThemesTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        CThemeSettingViewController::addPresetBgImageNames(CThemeSettingViewController::presetNames());
        CAlertView::setPresenter(&alerts);
    }
    void TearDown() override
    {
        CAlertView::setPresenter(nullptr);
        TempHomeTest::TearDown();
    }

    static QString stored() { return CUserDefaults::value(CThemeSettingViewController::kCurrentPictureKey).toString(); }
    static QString userTheme(int number)
    {
        return CThemeSettingViewController::userThemeFolder() + QStringLiteral("/user_theme_%1.png").arg(number);
    }
    static QStringList userFiles() { return QDir(CThemeSettingViewController::userThemeFolder()).entryList(QDir::Files); }
    // A file of the test's own, outside the theme folder.
    QString fixture(const QString &name, const QByteArray &bytes) const
    {
        const QString path = home() + u'/' + name;
        EXPECT_TRUE(PictureFiles::write(path, bytes));
        return path;
    }
    // Picks a file in the panel and waits until it has been handled.
    void pick(const QString &file)
    {
        panel.imagePickerDidFinishPicking(file);
        ASSERT_TRUE(waitFor([&] { return !ui.saving; }));
    }
    int addTiles() const
    {
        return int(std::count_if(ui.tiles.cbegin(), ui.tiles.cend(),
                                 [](const CThemeImageView &tile) { return tile.themeType == CThemeImageView::Add; }));
    }
    QString currentTile() const
    {
        for (const CThemeImageView &tile : ui.tiles) {
            if (tile.current)
                return tile.imageFullPath;
        }
        return QString();
    }

    RecordingAlerts alerts;
    RecordingThemeUI ui;
    CThemeSettingViewController panel{&ui};
};

} // namespace

TEST_F(ThemesTest, FreshInstallShowsTheFirstPresetAndThreePresetTilesWithTheAddTile)
{
    const QStringList presets = CThemeSettingViewController::presets();
    ASSERT_EQ(presets, QStringList({":/themes/default_bg.png", ":/themes/pic2.png", ":/themes/pic3.png"}));
    for (const QString &preset : presets)
        EXPECT_FALSE(QImage(preset).isNull()) << preset.toStdString();
    panel.frameDidLoad();
    EXPECT_EQ(ui.background, presets.first());
    panel.viewDidLoad();
    ASSERT_EQ(ui.tiles.size(), 4u);
    EXPECT_EQ(ui.tiles[3].themeType, CThemeImageView::Add);
    EXPECT_EQ(currentTile(), presets.first());
    EXPECT_TRUE(std::none_of(ui.tiles.cbegin(), ui.tiles.cend(), [](const auto &tile) { return tile.editable; }));

    // Choosing a preset makes it current; the built-in path is stored as it is.
    panel.ThemeImageSelected(2);
    EXPECT_EQ(ui.background, presets[2]);
    EXPECT_EQ(currentTile(), presets[2]);
    EXPECT_EQ(stored(), presets[2]);
    EXPECT_EQ(CThemeSettingViewController::defaultThemeImage(), presets[2]);
    panel.ThemeImageSelected(3);
    EXPECT_TRUE(ui.pickerOpen);
}

TEST_F(ThemesTest, NineUserPicturesLeaveNoAddTileUntilOneIsRemoved)
{
    for (int number = 1; number <= 9; ++number)
        EXPECT_EQ(CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4)).path, userTheme(number));
    panel.viewDidLoad();
    ASSERT_EQ(ui.tiles.size(), 12u);
    EXPECT_EQ(addTiles(), 0);
    EXPECT_EQ(ui.tiles[3].imageFullPath, userTheme(1));
    EXPECT_EQ(ui.tiles[11].imageFullPath, userTheme(9));   // in number order, 9 after 1
    EXPECT_TRUE(ui.tiles[11].editable);

    // The current picture cannot be removed, nor is it asked about; another goes after
    // Delete on the question (Cancel keeps it), and the add tile comes back.
    const auto answered = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    panel.ThemeImageSelected(4);
    panel.ThemeImageNeedRemove(4);
    answered();
    EXPECT_TRUE(alerts.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(userTheme(2)));
    panel.ThemeImageNeedRemove(3);
    answered();
    EXPECT_EQ(alerts.messages, QStringList{LocalizedStrings::text("Theme_Delete_Picture_Key")});
    EXPECT_TRUE(QFile::exists(userTheme(1)));
    alerts.answer = 1;
    panel.ThemeImageNeedRemove(3);
    answered();
    EXPECT_FALSE(QFile::exists(userTheme(1)));
    ASSERT_EQ(ui.tiles.size(), 12u);
    EXPECT_EQ(ui.tiles.back().themeType, CThemeImageView::Add);
    // A preset is never removed.
    panel.ThemeImageNeedRemove(0);
    EXPECT_EQ(ui.tiles.size(), 12u);
    // Saving again fills the gap the removal left.
    EXPECT_EQ(CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4)).path, userTheme(1));
}

TEST_F(ThemesTest, SavingFillsTheFirstNumberingGap)
{
    CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4));
    CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4));
    CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4));
    ASSERT_TRUE(QFile::remove(userTheme(2)));
    const QString saved = CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4)).path;
    EXPECT_EQ(saved, userTheme(2));
    // JPEG data under the ".png" name.
    QImageReader reader(saved);
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "jpeg");
}

TEST_F(ThemesTest, ADeletedCurrentPictureFallsBackToTheFirstPresetWhichIsStored)
{
    const QString picture = CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4)).path;
    CThemeSettingViewController::setDefaultBackgroundImage(picture);
    EXPECT_EQ(stored(), "Caches/.usertheme/user_theme_1.png");   // relative to the home
    EXPECT_EQ(CThemeSettingViewController::defaultThemeImage(), picture);
    ASSERT_TRUE(QFile::remove(picture));
    EXPECT_EQ(CThemeSettingViewController::defaultThemeImage(), ":/themes/default_bg.png");
    EXPECT_EQ(stored(), ":/themes/default_bg.png");
}

TEST_F(ThemesTest, PathsUnderTheHomeAreStoredRelativeAndOthersAsTheyAre)
{
    const QString prefix = QDir::cleanPath(home()) + u'/';
    EXPECT_EQ(CPathManager::appRootDirPrefix(), prefix);
    struct Case
    {
        QString absolute, relative;
    };
    const Case cases[] = {
        {prefix + "Caches/.usertheme/user_theme_1.png", "Caches/.usertheme/user_theme_1.png"},
        {prefix + "Documents/notes.png", "Documents/notes.png"},
        // Paths outside the home (the presets among them) keep their own root.
        {":/themes/pic2.png", ":/themes/pic2.png"},
        {"/elsewhere/picture.png", "/elsewhere/picture.png"},
        {"", ""},
    };
    for (const Case &entry : cases) {
        EXPECT_EQ(CPathManager::removeAbsolutePrefixForPath(entry.absolute), entry.relative);
        EXPECT_EQ(CPathManager::addAbsolutePrefixForPath(entry.relative), entry.absolute);
    }
    EXPECT_EQ(CPathManager::removeAbsolutePrefixForPath(prefix), prefix);   // the home itself
}

TEST_F(ThemesTest, AnAbsoluteStoredPathIsMadeRelativeOnce)
{
    const QString absolute = QDir::cleanPath(home()) + "/Caches/.usertheme/user_theme_4.png";
    CUserDefaults::setValue(CThemeSettingViewController::kCurrentPictureKey, absolute);
    CThemeSettingViewController::upgradePreviousThemes();
    EXPECT_EQ(stored(), "Caches/.usertheme/user_theme_4.png");
    EXPECT_TRUE(CUserDefaults::value(CThemeSettingViewController::kMigratedKey).toBool());
    // Later launches leave the stored value alone.
    CUserDefaults::setValue(CThemeSettingViewController::kCurrentPictureKey, absolute);
    CThemeSettingViewController::upgradePreviousThemes();
    EXPECT_EQ(stored(), absolute);
}

TEST_F(ThemesTest, AnEarlierVersionsPicturesBecomeUserPictures)
{
    const QDir caches(AppPaths::cachesFolder());
    ASSERT_TRUE(PictureFiles::write(caches.filePath("first.png"), PictureFiles::encoded(PictureFiles::noise(30, 20), "PNG")));
    ASSERT_TRUE(PictureFiles::write(caches.filePath("second.jpg"), PictureFiles::encoded(PictureFiles::noise(20, 30), "JPEG")));
    ASSERT_TRUE(PictureFiles::write(caches.filePath("CurrentThemePicture"), PictureFiles::encoded(PictureFiles::noise(10, 10), "PNG")));
    ASSERT_TRUE(PictureFiles::write(caches.filePath("imageNames.txt"),
                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n"
                                    "\t<string>first.png</string>\n\t<string>gone.png</string>\n"
                                    "\t<string>second.jpg</string>\n</array>\n</plist>\n"));
    CThemeSettingViewController::upgradePreviousThemes();
    EXPECT_EQ(userFiles(), QStringList({"user_theme_1.png", "user_theme_2.png", "user_theme_3.png"}));
    EXPECT_EQ(QImage(userTheme(2)).size(), QSize(20, 30));
    EXPECT_EQ(stored(), "Caches/.usertheme/user_theme_3.png");
    for (const char *old : {"first.png", "second.jpg", "CurrentThemePicture", "imageNames.txt"})
        EXPECT_FALSE(caches.exists(old)) << old;
}

TEST_F(ThemesTest, LargePicturesAreScaledInProportionToFit2048)
{
    const std::pair<QSize, QSize> cases[] = {
        {{4000, 3000}, {2048, 1536}}, {{3000, 4000}, {1536, 2048}}, {{5000, 100}, {2048, 40}},
        {{2048, 2048}, {2048, 2048}}, {{2049, 2049}, {2048, 2048}}, {{1000, 800}, {1000, 800}},
    };
    for (const auto &[size, limited] : cases)
        EXPECT_EQ(HLVDImage::limitedSize(size), limited) << size.width() << "x" << size.height();

    const QString photo = fixture("photo.png", PictureFiles::encoded(QImage(4000, 3000, QImage::Format_RGB32), "PNG"));
    pick(photo);
    EXPECT_EQ(QImage(userTheme(1)).size(), QSize(2048, 1536));
    EXPECT_EQ(ui.background, userTheme(1));
}

TEST_F(ThemesTest, AnAnimatedGifIsKeptAsItIs)
{
    const QByteArray gif = PictureFiles::animatedGif(2100, 3, 2);   // wider than the limit
    const QString file = fixture("moving.gif", gif);
    ASSERT_TRUE(HLVDImage::isAnimated(file));
    pick(file);
    EXPECT_EQ(readFile(userTheme(1)), gif);
    EXPECT_TRUE(HLVDImage::isAnimated(userTheme(1)));
    EXPECT_FALSE(HLVDImage::isAnimated(":/themes/pic2.png"));
}

TEST_F(ThemesTest, FilesWithoutAWholeUsablePictureAreRefusedAndNeverStored)
{
    const QByteArray png = PictureFiles::encoded(PictureFiles::noise(300, 200), "PNG");
    const QByteArray jpeg = PictureFiles::encoded(PictureFiles::noise(300, 200), "JPEG");
    const QByteArray gif = PictureFiles::animatedGif(300, 200, 3);
    const std::pair<const char *, QByteArray> cases[] = {
        {"not a picture", "These are the notes of a meeting, not a picture.\n"},
        {"empty", ""},
        {"truncated PNG", png.left(png.size() / 2)},
        {"truncated JPEG", jpeg.left(jpeg.size() / 2)},
        {"truncated GIF", gif.left(gif.size() * 3 / 4)},
        {"a PNG claiming 100000x100000", PictureFiles::pngClaiming(100000, 100000)},
    };
    panel.viewDidLoad();
    const size_t tiles = ui.tiles.size();
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        alerts.messages.clear();
        pick(fixture("picked.png", bytes));
        EXPECT_EQ(alerts.messages, QStringList{LocalizedStrings::text("Theme_Alert_Bad_Picture_Key")});
        EXPECT_TRUE(userFiles().isEmpty());
        EXPECT_EQ(ui.tiles.size(), tiles);
        EXPECT_FALSE(ui.pickerOpen);
    }
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ThemesTest, APickedPictureTakesTheAddTilesPlaceWhenTheStripIsFull)
{
    for (int number = 1; number <= 5; ++number)
        CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4));
    panel.viewDidLoad();
    ASSERT_EQ(ui.tiles.size(), 9u);   // 3 presets, 5 pictures, the add tile
    const QString file = fixture("small.png", PictureFiles::encoded(PictureFiles::noise(8, 8), "PNG"));
    pick(file);
    ASSERT_EQ(ui.tiles.size(), 10u);
    EXPECT_EQ(ui.tiles[8].imageFullPath, userTheme(6));   // before the add tile
    EXPECT_EQ(currentTile(), userTheme(6));
    EXPECT_EQ(addTiles(), 1);
    pick(file);
    ASSERT_EQ(ui.tiles.size(), 10u);
    EXPECT_EQ(ui.tiles.back().imageFullPath, userTheme(7));
    EXPECT_EQ(addTiles(), 0);
    EXPECT_EQ(stored(), "Caches/.usertheme/user_theme_7.png");
}

// The picture shown when the frame loads is there at once; one the user chooses fades in.
TEST_F(ThemesTest, AChosenPictureFadesInAndTheStartupPictureDoesNot)
{
    const QString photo = fixture("photo.png", PictureFiles::encoded(PictureFiles::noise(8, 8), "PNG"));
    struct Case
    {
        const char *name;
        std::function<void()> act;
        QString background;
        bool fadeIn;
    };
    const QStringList presets = CThemeSettingViewController::presets();
    const Case cases[] = {
        {"the frame loads", [&] { panel.frameDidLoad(); }, presets[0], false},
        {"a preset is chosen", [&] { panel.ThemeImageSelected(1); }, presets[1], true},
        {"a photo is picked", [&] { pick(photo); }, userTheme(1), true},
        {"the frame loads again", [&] { panel.frameDidLoad(); }, userTheme(1), false},
    };
    panel.viewDidLoad();
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        ui.fades.clear();
        entry.act();
        EXPECT_EQ(ui.background, entry.background);
        EXPECT_EQ(ui.fades, QList<bool>{entry.fadeIn});
    }
}

// User tiles follow the pictures' numbers, 10 after 9, whatever order the folder lists
// them in.
TEST_F(ThemesTest, UserTilesComeInNumberOrder)
{
    for (int number = 1; number <= 11; ++number)
        CThemeSettingViewController::saveImage(PictureFiles::noise(4, 4));
    ASSERT_TRUE(QFile::remove(userTheme(3)));
    panel.viewDidLoad();
    QStringList numbers;
    for (const CThemeImageView &tile : ui.tiles) {
        if (tile.editable)
            numbers << QFileInfo(tile.imageFullPath).baseName().section(u'_', 2);
    }
    EXPECT_EQ(numbers, QStringList({"1", "2", "4", "5", "6", "7", "8", "9", "10", "11"}));
}

// An earlier version's picture is kept within the size limit, like any other user picture.
TEST_F(ThemesTest, AnEarlierVersionsLargePictureIsScaledToTheLimit)
{
    const QDir caches(AppPaths::cachesFolder());
    ASSERT_TRUE(PictureFiles::write(caches.filePath("large.png"),
                                    PictureFiles::encoded(QImage(4000, 3000, QImage::Format_RGB32), "PNG")));
    ASSERT_TRUE(PictureFiles::write(caches.filePath("imageNames.txt"),
                                    "<plist version=\"1.0\"><array><string>large.png</string></array></plist>"));
    CThemeSettingViewController::upgradePreviousThemes();
    EXPECT_EQ(QImage(userTheme(1)).size(), QSize(2048, 1536));
    EXPECT_FALSE(caches.exists("large.png"));
}

// A picture that cannot be written on a full disk is said, naming the file, and leaves no
// tile, no file and no current picture behind; an earlier version's picture that cannot
// be moved stays where it was.
TEST_F(FullDiskHomeTest, PictureThatCannotBeWrittenIsSaid)
{
    CThemeSettingViewController::addPresetBgImageNames(CThemeSettingViewController::presetNames());
    RecordingAlerts alerts;
    CAlertView::setPresenter(&alerts);
    RecordingThemeUI ui;
    CThemeSettingViewController panel{&ui};
    const QString picked = home() + "/picked.png";
    ASSERT_TRUE(PictureFiles::write(picked, PictureFiles::encoded(PictureFiles::noise(300, 200), "PNG")));
    const QString earlier = AppPaths::cachesFolder() + "/CurrentThemePicture";
    ASSERT_TRUE(PictureFiles::write(earlier, PictureFiles::encoded(PictureFiles::noise(300, 200), "PNG")));
    ASSERT_TRUE(PictureFiles::write(AppPaths::cachesFolder() + "/imageNames.txt", "<plist><array/></plist>"));
    QDir().mkpath(CThemeSettingViewController::userThemeFolder());
    panel.viewDidLoad();
    const size_t tiles = ui.tiles.size();
    fill();

    panel.imagePickerDidFinishPicking(picked);
    ASSERT_TRUE(waitFor([&] { return !ui.saving && !alerts.messages.isEmpty(); }));
    EXPECT_TRUE(alerts.messages.first().contains(CThemeSettingViewController::userThemeFolder())) << alerts.messages.first().toStdString();
    EXPECT_EQ(ui.tiles.size(), tiles);
    EXPECT_TRUE(QDir(CThemeSettingViewController::userThemeFolder()).entryList(QDir::Files).isEmpty());

    CThemeSettingViewController::upgradePreviousThemes();
    EXPECT_TRUE(QFile::exists(earlier));
    CAlertView::setPresenter(nullptr);
}
