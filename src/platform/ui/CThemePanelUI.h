#pragma once

#include <QString>
#include <vector>

// One tile of the theme panel: a picture (preset or user picture) or the add tile.
struct CThemeImageView
{
    enum ThemeType { Picture = 0, Add = 1 };
    QString imageFullPath;   // absolute path; the image name "theme_add" for the add tile
    int themeType = Picture;
    bool editable = false;   // a user picture, which may be deleted unless it is current
    bool current = false;    // the frame's background now: marked, never deletable
};

// The tablet's theme panel and the frame's background picture view.
class CThemePanelUI
{
public:
    virtual ~CThemePanelUI() = default;
    virtual void setTiles(const std::vector<CThemeImageView> &tiles) = 0;
    // Shows the picture at path behind the frame (a GIF animated, others within the size
    // limit); fadeIn: it comes in from half opacity to full.
    virtual void setBackgroundImage(const QString &path, bool fadeIn) = 0;
    virtual void presentPhotoPicker() = 0;
    virtual void dismissPhotoPicker() = 0;
    // A picked picture is being checked and saved.
    virtual void setSaving(bool saving) = 0;
    virtual void closePanel() = 0;
};
