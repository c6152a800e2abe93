#include "QmlShareSheet.h"

#include "Common/AtomicFile.h"
#include "Common/LocalizedStrings.h"
#include "Common/Logging.h"
#include "core/CAlertViewManager.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {

bool fail(const char *messageKey, const QString &file)
{
    qCDebug(lcUi) << "share:" << messageKey << file;
    auto alert = CAlertView::withKeys(QStringLiteral("Alert_Title_Warning_Key"), QString(),
                                      QStringLiteral("Alert_Button_Confirm_Key"));
    alert->message = LocalizedStrings::format(QString::fromLatin1(messageKey), file);
    CAlertViewManager::sharedInstance()->registration(std::move(alert));
    return false;
}

bool readAll(const QString &file, QByteArray *contents)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    *contents = source.readAll();
    return true;
}

} // namespace

QmlShareSheet::QmlShareSheet(QObject *parent) : QObject(parent)
{
    connect(&m_desktopDialog, &DesktopFileDialog::chosen, this, [this](const QString &path) { saveCopy(m_copying, path); });
    // A portal that cannot show its dialog: the app's own takes over.
    connect(&m_desktopDialog, &DesktopFileDialog::failed, this, [this] { emit saveDialogRequested(m_copying); });
}

QString QmlShareSheet::fileName(const QString &file) const
{
    return QFileInfo(file).fileName();
}

QUrl QmlShareSheet::startFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

void QmlShareSheet::chooseCopy(const QString &file, QWindow *window)
{
    if (!DesktopFileDialog::available()) {
        emit saveDialogRequested(file);
        return;
    }
    m_copying = file;
    m_desktopDialog.save(window, LocalizedStrings::text(QStringLiteral("Share_Save_Copy_Key")),
                         startFolder().toLocalFile(), fileName(file));
}

QString QmlShareSheet::copyTarget(const QUrl &folder, const QString &name) const
{
    QString typed = name.trimmed();
    if (typed == u'~' || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    return QDir::cleanPath(QDir(folder.toLocalFile()).filePath(typed));
}

QUrl QmlShareSheet::folderAt(const QString &path) const
{
    return QFileInfo(path).isDir() ? QUrl::fromLocalFile(path) : QUrl();
}

bool QmlShareSheet::fileExists(const QString &path) const
{
    return QFileInfo::exists(path);
}

bool QmlShareSheet::saveCopy(const QString &file, const QString &target) const
{
    QByteArray contents;
    if (!QDir::isAbsolutePath(target) || !readAll(file, &contents))
        return fail("Share_Save_Failed_Key", target);
    if (!AtomicFile::replace(target, contents).isEmpty())
        return fail("Share_Save_Failed_Key", target);
    emit noticed(LocalizedStrings::format(QStringLiteral("Share_Copy_Saved_Key"), target));
    return true;
}

bool QmlShareSheet::copyText(const QString &file) const
{
    QByteArray contents;
    if (!readAll(file, &contents))
        return fail("Share_Read_Failed_Key", file);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(contents));
    emit noticed(LocalizedStrings::text(QStringLiteral("Share_Text_Copied_Key")));
    return true;
}

bool QmlShareSheet::openWith(const QString &file) const
{
    if (!QFileInfo::exists(file))
        return fail("Share_Read_Failed_Key", file);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return fail("Share_Open_Failed_Key", file);
    return true;
}
