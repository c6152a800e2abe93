#include "QmlThemePanel.h"

#include "QmlAppShell.h"

#include "Common/LocalizedStrings.h"
#include "shell/HLVDImage.h"

#include <QDir>
#include <QImageReader>
#include <QStandardPaths>

namespace {

const QStringList kPicturePatterns = {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                      QStringLiteral("*.gif"), QStringLiteral("*.bmp"), QStringLiteral("*.webp")};

// Where the picker starts: the user's pictures folder, else the home folder.
QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

} // namespace

QmlThemePanel::QmlThemePanel(QObject *parent) : QObject(parent)
{
    connect(&m_desktopPicker, &DesktopFileDialog::chosen, this, [this](const QString &path) {
        m_controller.imagePickerDidFinishPicking(path);
    });
    // A portal that cannot show its dialog: the app's own takes over.
    connect(&m_desktopPicker, &DesktopFileDialog::failed, this, [this] { setPickerOpen(true); });
}

QString QmlThemePanel::picturesName()
{
    return LocalizedStrings::text(QStringLiteral("Theme_Picker_Pictures_Key"));
}

QStringList QmlThemePanel::pictureFilters() const
{
    return {QStringLiteral("%1 (%2)").arg(picturesName(), kPicturePatterns.join(u' ')),
            LocalizedStrings::text(QStringLiteral("Theme_Picker_All_Files_Key")) + QStringLiteral(" (*)")};
}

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
    if (!DesktopFileDialog::available()) {
        setPickerOpen(true);
        return;
    }
    m_desktopPicker.open(m_window, LocalizedStrings::text(QStringLiteral("Theme_Picker_Title_Key")), picturesFolder(),
                         picturesName(), kPicturePatterns);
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
