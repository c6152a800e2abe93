#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString ensured(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

QString homeLocation()
{
    const QString fromEnv = qEnvironmentVariable("OSTREL_HOME");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/ostrel");
}

} // namespace

QString AppPaths::home()
{
    return ensured(homeLocation());
}

QString AppPaths::documentsLocation()
{
    return homeLocation() + QStringLiteral("/Documents");
}

QString AppPaths::documentsFolder()
{
    return ensured(documentsLocation());
}

QString AppPaths::cachesFolder()
{
    return ensured(home() + QStringLiteral("/Caches"));
}

QString AppPaths::settingsFile()
{
    return home() + QStringLiteral("/settings.ini");
}

QString AppPaths::defaultServerListFile()
{
    return home() + QStringLiteral("/server_list.json");
}
