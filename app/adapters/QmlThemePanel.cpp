#include "QmlThemePanel.h"

#include "QmlAppShell.h"

#include "shell/HLVDImage.h"

#include <QImageReader>

QmlThemePanel::QmlThemePanel(QObject *parent) : QObject(parent) {}

QmlThemePanel *QmlThemePanel::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlAppShell::keptByShell(QmlAppShell::forEngine(engine)->themes());
}

void QmlThemePanel::prepare()
{
    CThemeSettingViewController::upgradePreviousThemes();
    CThemeSettingViewController::addPresetBgImageNames(CThemeSettingViewController::presetNames());
    m_controller.frameDidLoad();
}

QUrl QmlThemePanel::urlForPath(const QString &path)
{
    if (path.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + path);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void QmlThemePanel::show()
{
    m_controller.viewDidLoad();
    setPanelOpen(true);
}

void QmlThemePanel::select(int index)
{
    m_controller.ThemeImageSelected(index);
}

void QmlThemePanel::remove(int index)
{
    m_controller.ThemeImageNeedRemove(index);
}

void QmlThemePanel::picked(const QUrl &file)
{
    m_controller.imagePickerDidFinishPicking(file.isLocalFile() ? file.toLocalFile() : file.toString());
}

void QmlThemePanel::pickerCancelled()
{
    setPickerOpen(false);
}

void QmlThemePanel::close()
{
    m_controller.hiddenBtnClicked();
}

void QmlThemePanel::closeThemeSettings()
{
    setPickerOpen(false);
    setPanelOpen(false);
}

void QmlThemePanel::setTiles(const std::vector<CThemeImageView> &tiles)
{
    m_tiles.clear();
    for (const CThemeImageView &tile : tiles) {
        const bool add = tile.themeType == CThemeImageView::Add;
        m_tiles << QVariantMap{
            {QStringLiteral("source"), add ? QUrl(QStringLiteral("qrc:/images/theme_add.svg")) : urlForPath(tile.imageFullPath)},
            {QStringLiteral("add"), add},
            {QStringLiteral("deletable"), tile.editable && !tile.current},
            {QStringLiteral("current"), tile.current}};
    }
    emit tilesChanged();
}

void QmlThemePanel::setBackgroundImage(const QString &path, bool fadeIn)
{
    m_background = urlForPath(path);
    m_animated = HLVDImage::isAnimated(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    m_backgroundSize = reader.size().isValid() ? HLVDImage::limitedSize(reader.size()) : QSize();
    emit backgroundChanged();
    if (fadeIn)
        emit backgroundFadeIn();
}

void QmlThemePanel::presentPhotoPicker()
{
    setPickerOpen(true);
}

void QmlThemePanel::dismissPhotoPicker()
{
    setPickerOpen(false);
}

void QmlThemePanel::setSaving(bool saving)
{
    m_saving = saving;
    emit savingChanged();
}

void QmlThemePanel::closePanel()
{
    setPanelOpen(false);
}

void QmlThemePanel::setPanelOpen(bool open)
{
    if (open == m_panelOpen)
        return;
    m_panelOpen = open;
    emit panelOpenChanged();
}

void QmlThemePanel::setPickerOpen(bool open)
{
    if (open == m_pickerOpen)
        return;
    m_pickerOpen = open;
    emit pickerOpenChanged();
}
