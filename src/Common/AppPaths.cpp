#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString ensured(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

QString AppPaths::home()
{
    const QString fromEnv = qEnvironmentVariable("OSTREL_HOME");
    if (!fromEnv.isEmpty())
        return ensured(QDir::cleanPath(fromEnv));
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return ensured(dataHome + QStringLiteral("/ostrel"));
}

QString AppPaths::documentsFolder()
{
    return ensured(home() + QStringLiteral("/Documents"));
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
