#include "CPathManager.h"

#include "Common/AppPaths.h"

#include <QDir>

QString CPathManager::appRootDirPrefix()
{
    const QString documents = AppPaths::documentsLocation();
    const qsizetype at = documents.indexOf(QLatin1String("Document"));
    return at < 0 ? QStringLiteral("/") : documents.left(at);
}

QString CPathManager::removeAbsolutePrefixForPath(const QString &path)
{
    const QString prefix = appRootDirPrefix();
    // Only a path that starts with the prefix loses it: cutting the same number of
    // characters from any other path would make it point nowhere.
    if (path.size() > prefix.size() && path.startsWith(prefix))
        return path.mid(prefix.size());
    return path;
}

QString CPathManager::addAbsolutePrefixForPath(const QString &path)
{
    // Absolute paths include the built-in pictures' ":/" resource paths.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return appRootDirPrefix() + path;
}
