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

QString QmlShareSheet::fileName(const QString &file) const
{
    return QFileInfo(file).fileName();
}

QUrl QmlShareSheet::suggestedCopy(const QString &file) const
{
    // The documents folder when there is one, else the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(fileName(file)));
}

bool QmlShareSheet::saveCopy(const QString &file, const QUrl &target) const
{
    // Qt Quick's own save dialog hands back a plain path without the file scheme.
    const bool local = target.isLocalFile() || (target.scheme().isEmpty() && target.path().startsWith(u'/'));
    const QString path = target.isLocalFile() ? target.toLocalFile() : target.path();
    QByteArray contents;
    if (!local || !readAll(file, &contents))
        return fail("Share_Save_Failed_Key", path.isEmpty() ? target.toString() : path);
    if (!AtomicFile::replace(path, contents).isEmpty())
        return fail("Share_Save_Failed_Key", path);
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
