#pragma once

#include "DesktopFileDialog.h"
#include "platform/ui/CThemePanelUI.h"
#include "shell/CThemeSettingViewController.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QStringList>
#include <QVariantList>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The tablet's background picture and its theme panel in Qt Quick. The views bind to
// these properties and answer through the invokables; the panel's logic is the shell's.
class QmlThemePanel : public QObject, public CThemePanelUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgroundThemes)
    QML_SINGLETON
    Q_PROPERTY(QUrl background READ background NOTIFY backgroundChanged)
    Q_PROPERTY(bool backgroundAnimated READ backgroundAnimated NOTIFY backgroundChanged)
    Q_PROPERTY(QSize backgroundSize READ backgroundSize NOTIFY backgroundChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelOpenChanged)
    Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY pickerOpenChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QStringList pictureFilters READ pictureFilters CONSTANT)
public:
    // No default constructor: Qt 6.4 would make a second panel with it instead of
    // asking create() for the shell's.
    explicit QmlThemePanel(QObject *parent);
    // The views see the shell's themes.
    static QmlThemePanel *create(QQmlEngine *engine, QJSEngine *);

    // The window the photo picker is modal to.
    void setWindow(QWindow *window) { m_window = window; }
    // Start-up of the tablet frame: earlier versions' pictures, the presets, and the
    // current picture behind the frame. Safe to call again.
    void prepare();

    QUrl background() const { return m_background; }
    bool backgroundAnimated() const { return m_animated; }
    QSize backgroundSize() const { return m_backgroundSize; }
    QVariantList tiles() const { return m_tiles; }
    bool panelOpen() const { return m_panelOpen; }
    bool pickerOpen() const { return m_pickerOpen; }
    bool saving() const { return m_saving; }
    // The app's own picker's name filters: the pictures, then every file.
    QStringList pictureFilters() const;

    Q_INVOKABLE void show();
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void picked(const QUrl &file);
    Q_INVOKABLE void pickerCancelled();
    Q_INVOKABLE void close();
    // Closes the panel at once (the frame is going).
    void closeThemeSettings();

    void setTiles(const std::vector<CThemeImageView> &tiles) override;
    void setBackgroundImage(const QString &path, bool fadeIn) override;
    void presentPhotoPicker() override;
    void dismissPhotoPicker() override;
    void setSaving(bool saving) override;
    void closePanel() override;

    // A picture path as the views load it: built-in ones from the resources.
    static QUrl urlForPath(const QString &path);

signals:
    void backgroundChanged();
    // The picture just shown comes in from half opacity.
    void backgroundFadeIn();
    void tilesChanged();
    void panelOpenChanged();
    void pickerOpenChanged();
    void savingChanged();

private:
    void setPanelOpen(bool open);
    void setPickerOpen(bool open);
    // The picker's name for the pictures it offers ("Pictures").
    static QString picturesName();

    CThemeSettingViewController m_controller{this};
    QUrl m_background;
    bool m_animated = false;
    QSize m_backgroundSize;
    QVariantList m_tiles;
    bool m_panelOpen = false;
    bool m_pickerOpen = false;
    bool m_saving = false;
    // The desktop's open dialog where it offers one; the app's own (pickerOpen) else.
    DesktopFileDialog m_desktopPicker;
    QPointer<QWindow> m_window;
};
