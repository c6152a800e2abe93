#pragma once

#include "platform/CAlertView.h"
#include "platform/ui/CThemePanelUI.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The tablet's background themes: the preset pictures, the user's pictures in the
// ".usertheme" folder of the caches, the current picture (stored relative to the home),
// the one-time moves of earlier versions' pictures and paths, and the theme panel.
class CThemeSettingViewController : public CAlertViewDelegate
{
public:
    static constexpr int kAlertTagRemovePicture = 2026121501;
    static constexpr const char *kCurrentPictureKey = "theme_image_path_default";
    static constexpr const char *kMigratedKey = "THEME_SWITCH_ABSOLUTE_TO_RELATE_PATH_KEY";
    // The panel's strip grows by picked pictures up to this many tiles.
    static constexpr int kMaxTiles = 10;

    // Start-up, tablet only: earlier versions' pictures and paths, then the presets.
    static void upgradePreviousThemes();
    static void addPresetBgImageNames(const QStringList &names);
    // The built-in pictures' names, in preset order.
    static QStringList presetNames();
    // The preset list: absolute paths (resource paths), the first one the fallback.
    static QStringList presets();
    static QString userThemeFolder();
    // The user's pictures, in number order (10 after 9).
    static QStringList userThemes();
    // The current picture's path: the stored one when it holds a picture, else the first
    // preset (then stored as current); empty when there are no presets.
    static QString defaultThemeImage();
    // What became of a picture to be kept as a user picture.
    struct SavedPicture
    {
        enum Outcome { Kept, NotAPicture, NotWritten };
        Outcome outcome = NotAPicture;
        QString path;   // the user picture when kept, the file that could not be written
    };
    // Writes the picture as a JPEG of quality 100 to the first free "user_theme_N.png".
    static SavedPicture saveImage(const QImage &image);
    // Keeps a picked picture file as a user picture: an animated GIF as it is, anything
    // else within the size limit. NotAPicture when the file holds no whole picture or
    // claims a size too large to load.
    static SavedPicture saveUserPicture(const QString &file);
    static void setDefaultBackgroundImage(const QString &path);

    // The panel.
    explicit CThemeSettingViewController(CThemePanelUI *ui);
    ~CThemeSettingViewController() override;
    // Shows the current picture behind the frame.
    void frameDidLoad();
    void viewDidLoad();
    void ThemeImageSelected(int index);
    // Asks before a user picture that is not the current one is deleted.
    void ThemeImageNeedRemove(int index);
    void imagePickerDidFinishPicking(const QString &file);
    void hiddenBtnClicked();

    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;

    std::vector<CThemeImageView> themeImageViewArr;

private:
    void pictureSaved(const SavedPicture &saved);
    void setDefaultBackgroundImageWithPath(const QString &path);
    void markCurrent(const QString &path);
    void layoutTiles();
    void removePicture(const QString &path);

    CThemePanelUI *m_ui;
    // Saved pictures come back to the main thread through this object; once the panel
    // is gone they are dropped.
    std::unique_ptr<QObject> m_mainThread;
};
