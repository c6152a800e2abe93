#include "CThemeSettingViewController.h"

#include "CPathManager.h"
#include "Common/AppPaths.h"
#include "Common/AtomicFile.h"
#include "Common/LocalizedStrings.h"
#include "Common/Logging.h"
#include "HLVDImage.h"
#include "core/CAlertViewManager.h"
#include "platform/CUserDefaults.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

QStringList &presetList()
{
    static QStringList list;
    return list;
}

// A reader that goes by the file's bytes: user pictures hold JPEG or GIF data whatever
// their names say.
std::unique_ptr<QImageReader> readerFor(const QString &path)
{
    auto reader = std::make_unique<QImageReader>(path);
    reader->setDecideFormatFromContent(true);
    return reader;
}

bool holdsPicture(const QString &path)
{
    return readerFor(path)->canRead();
}

// Writes the file whole or not at all.
CThemeSettingViewController::SavedPicture keep(const QString &path, const QByteArray &bytes)
{
    const QString error = AtomicFile::replace(path, bytes);
    if (!error.isEmpty()) {
        qCWarning(lcThemes) << "theme picture not written:" << error;
        return {CThemeSettingViewController::SavedPicture::NotWritten, path};
    }
    return {CThemeSettingViewController::SavedPicture::Kept, path};
}

// The N of a user picture's name "user_theme_N.png"; other files after all of those.
uint pictureNumber(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^user_theme_(\\d+)\\.png$"));
    const QRegularExpressionMatch match = form.match(name);
    return match.hasMatch() ? match.captured(1).toUInt() : std::numeric_limits<uint>::max();
}

QString nextUserThemePath()
{
    const QString folder = CThemeSettingViewController::userThemeFolder();
    QDir().mkpath(folder);
    for (int number = 1;; ++number) {
        const QString path = QStringLiteral("%1/%2_%3.png").arg(folder, QStringLiteral("user_theme")).arg(number);
        if (!QFile::exists(path))
            return path;
    }
}

// The names of an earlier version's property-list array of strings.
QStringList plistStrings(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"string")
            names << xml.readElementText();
    }
    return names;
}

// An earlier version's picture file in the caches folder becomes a user picture.
std::optional<QString> moveIntoUserThemes(const QString &oldPath)
{
    const QImage image = readerFor(oldPath)->read();
    if (image.isNull())
        return std::nullopt;
    const auto saved = CThemeSettingViewController::saveImage(HLVDImage::reduceImageWithUIImage(image));
    if (saved.outcome != CThemeSettingViewController::SavedPicture::Kept)
        return std::nullopt;   // the old file stays for the next start
    QFile::remove(oldPath);
    return saved.path;
}

} // namespace

QStringList CThemeSettingViewController::presetNames()
{
    return {QStringLiteral("default_bg.png"), QStringLiteral("pic2.png"), QStringLiteral("pic3.png")};
}

QStringList CThemeSettingViewController::presets()
{
    return presetList();
}

void CThemeSettingViewController::addPresetBgImageNames(const QStringList &names)
{
    QStringList &list = presetList();
    if (!list.isEmpty())
        return;
    for (const QString &name : names) {
        const qsizetype slash = name.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QString() : name.left(slash + 1);
        const QString fileName = name.mid(slash + 1);
        if (fileName.lastIndexOf(u'.') < 0)
            continue;
        // The built-in pictures are resources under ":/themes".
        const QString path = QStringLiteral(":/themes/") + folder + fileName;
        if (QFile::exists(path) && !list.contains(path))
            list << path;
    }
}

QString CThemeSettingViewController::userThemeFolder()
{
    return AppPaths::cachesFolder() + QStringLiteral("/.usertheme");
}

QStringList CThemeSettingViewController::userThemes()
{
    const QDir folder(userThemeFolder());
    // By the pictures' numbers, 10 after 9: neither the listing's order nor a collation
    // (the C locale's compares text) puts them so.
    QStringList names = folder.entryList(QDir::Files, QDir::Name);
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return pictureNumber(a) < pictureNumber(b); });
    QStringList paths;
    for (const QString &name : names)
        paths << folder.filePath(name);
    return paths;
}

QString CThemeSettingViewController::defaultThemeImage()
{
    const QStringList list = presets();
    QString path = CPathManager::addAbsolutePrefixForPath(CUserDefaults::value(QLatin1String(kCurrentPictureKey)).toString());
    if (path.isEmpty())
        path = list.value(0);
    if (!path.isEmpty() && !holdsPicture(path) && !list.isEmpty()) {
        path = list.first();
        setDefaultBackgroundImage(path);
    }
    return path;
}

void CThemeSettingViewController::setDefaultBackgroundImage(const QString &path)
{
    CUserDefaults::setValue(QLatin1String(kCurrentPictureKey), CPathManager::removeAbsolutePrefixForPath(path));
}

CThemeSettingViewController::SavedPicture CThemeSettingViewController::saveImage(const QImage &image)
{
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    if (!image.save(&jpeg, "JPEG", 100))
        return {SavedPicture::NotAPicture, QString()};
    return keep(nextUserThemePath(), jpeg.data());
}

CThemeSettingViewController::SavedPicture CThemeSettingViewController::saveUserPicture(const QString &file)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    if (!HLVDImage::isComplete(bytes))
        return {};
    if (HLVDImage::isAnimated(file))
        return keep(nextUserThemePath(), bytes);
    const QImage image = HLVDImage::reduceImageFilePath(file);
    if (image.isNull())
        return {};
    return saveImage(image);
}

void CThemeSettingViewController::upgradePreviousThemes()
{
    const QDir caches(AppPaths::cachesFolder());
    const QString namesFile = caches.filePath(QStringLiteral("imageNames.txt"));
    if (QFile::exists(namesFile)) {
        for (const QString &name : plistStrings(namesFile)) {
            if (QFile::exists(caches.filePath(name)))
                moveIntoUserThemes(caches.filePath(name));
        }
        if (const std::optional<QString> current = moveIntoUserThemes(caches.filePath(QStringLiteral("CurrentThemePicture"))))
            setDefaultBackgroundImage(*current);
        QFile::remove(namesFile);
    }
    if (!CUserDefaults::value(QLatin1String(kMigratedKey)).toBool()) {
        const QString stored = CUserDefaults::value(QLatin1String(kCurrentPictureKey)).toString();
        if (!stored.isEmpty())
            setDefaultBackgroundImage(stored);
        CUserDefaults::setValue(QLatin1String(kMigratedKey), true);
    }
}

CThemeSettingViewController::CThemeSettingViewController(CThemePanelUI *ui)
    : m_ui(ui), m_mainThread(std::make_unique<QObject>())
{
}

CThemeSettingViewController::~CThemeSettingViewController() = default;

void CThemeSettingViewController::frameDidLoad()
{
    m_ui->setBackgroundImage(defaultThemeImage(), false);
}

void CThemeSettingViewController::viewDidLoad()
{
    themeImageViewArr.clear();
    for (const QString &path : presets())
        themeImageViewArr.push_back({path, CThemeImageView::Picture, false, false});
    for (const QString &path : userThemes())
        themeImageViewArr.push_back({path, CThemeImageView::Picture, true, false});
    if (themeImageViewArr.size() < size_t(kMaxTiles))
        themeImageViewArr.push_back({QStringLiteral("theme_add"), CThemeImageView::Add, false, false});
    markCurrent(defaultThemeImage());
    layoutTiles();
}

void CThemeSettingViewController::markCurrent(const QString &path)
{
    for (CThemeImageView &tile : themeImageViewArr)
        tile.current = tile.themeType == CThemeImageView::Picture && tile.imageFullPath == path;
}

void CThemeSettingViewController::layoutTiles()
{
    m_ui->setTiles(themeImageViewArr);
}

void CThemeSettingViewController::ThemeImageSelected(int index)
{
    if (index < 0 || size_t(index) >= themeImageViewArr.size() || themeImageViewArr[index].current)
        return;
    const CThemeImageView &tile = themeImageViewArr[index];
    if (tile.themeType == CThemeImageView::Add) {
        m_ui->presentPhotoPicker();
        return;
    }
    setDefaultBackgroundImageWithPath(tile.imageFullPath);
}

void CThemeSettingViewController::setDefaultBackgroundImageWithPath(const QString &path)
{
    m_ui->setBackgroundImage(path, true);
    setDefaultBackgroundImage(path);
    markCurrent(path);
    layoutTiles();
}

void CThemeSettingViewController::ThemeImageNeedRemove(int index)
{
    if (index < 0 || size_t(index) >= themeImageViewArr.size())
        return;
    const CThemeImageView &tile = themeImageViewArr[index];
    if (!tile.editable || tile.current)
        return;
    auto alert = CAlertView::deletionQuestion(LocalizedStrings::text(QStringLiteral("Theme_Delete_Picture_Key")), this);
    alert->tag = kAlertTagRemovePicture;
    // By path: the strip may change before the answer.
    CAlertViewManager::sharedInstance()->registration(std::move(alert), tile.imageFullPath);
}

void CThemeSettingViewController::alertViewClickedButtonAtIndex(CAlertView *alert, int index)
{
    if (alert->tag != kAlertTagRemovePicture || index != 1)
        return;
    const std::any *item = CAlertViewManager::sharedInstance()->getUserObjectByAlert(alert);
    if (const QString *path = item ? std::any_cast<QString>(item) : nullptr)
        removePicture(*path);
}

void CThemeSettingViewController::removePicture(const QString &path)
{
    const auto tile = std::find_if(themeImageViewArr.begin(), themeImageViewArr.end(),
                                   [&](const CThemeImageView &view) { return view.imageFullPath == path; });
    if (tile == themeImageViewArr.end() || !tile->editable || tile->current || !QFile::remove(path))
        return;
    themeImageViewArr.erase(tile);
    const bool hasAddTile = std::any_of(themeImageViewArr.cbegin(), themeImageViewArr.cend(),
                                        [](const CThemeImageView &view) { return view.themeType == CThemeImageView::Add; });
    if (!hasAddTile)
        themeImageViewArr.push_back({QStringLiteral("theme_add"), CThemeImageView::Add, false, false});
    layoutTiles();
}

void CThemeSettingViewController::imagePickerDidFinishPicking(const QString &file)
{
    if (themeImageViewArr.size() > size_t(kMaxTiles)) {
        m_ui->dismissPhotoPicker();
        return;
    }
    m_ui->setSaving(true);
    // Decoding, scaling and writing a large photo take a while: off the main thread.
    auto saved = std::make_shared<SavedPicture>();
    QThread *worker = QThread::create([file, saved] { *saved = saveUserPicture(file); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(worker, &QThread::finished, m_mainThread.get(), [this, saved] { pictureSaved(*saved); });
    worker->start();
}

void CThemeSettingViewController::pictureSaved(const SavedPicture &saved)
{
    m_ui->setSaving(false);
    m_ui->dismissPhotoPicker();
    if (saved.outcome == SavedPicture::NotWritten) {
        CAlertViewManager::sharedInstance()->reportFailedSave(saved.path);
        return;
    }
    if (saved.outcome == SavedPicture::NotAPicture) {
        CAlertViewManager::sharedInstance()->registration(
            CAlertView::withKeys(QStringLiteral("Alert_Title_Error_Key"), QStringLiteral("Theme_Alert_Bad_Picture_Key"),
                                 QStringLiteral("Alert_Button_Confirm_Key")));
        return;
    }
    const CThemeImageView tile{saved.path, CThemeImageView::Picture, true, false};
    const bool endsWithAddTile = !themeImageViewArr.empty() && themeImageViewArr.back().themeType == CThemeImageView::Add;
    if (endsWithAddTile && themeImageViewArr.size() == size_t(kMaxTiles))
        themeImageViewArr.back() = tile;   // the strip is full: the add tile goes
    else if (endsWithAddTile)
        themeImageViewArr.insert(themeImageViewArr.end() - 1, tile);
    else
        themeImageViewArr.push_back(tile);
    setDefaultBackgroundImageWithPath(saved.path);
}

void CThemeSettingViewController::hiddenBtnClicked()
{
    m_ui->closePanel();
}
