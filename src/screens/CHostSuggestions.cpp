#include "CHostSuggestions.h"

#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <vector>

QStringList CHostSuggestions::recentHosts()
{
    // The latest date of each host's tasks.
    QHash<QString, QDateTime> latest;
    CDatabaseWrapper::visitTaskItems([&latest](const CTaskItem &task) {
        const QString host = task.strTaskURL.trimmed();
        if (host.isEmpty())
            return;
        QDateTime &date = latest[host];
        if (!date.isValid() || task.pTaskDateTime > date)
            date = task.pTaskDateTime;
    });
    std::vector<std::pair<QDateTime, QString>> byDate;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        byDate.emplace_back(it.value(), it.key());
    std::sort(byDate.begin(), byDate.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList hosts;
    for (const auto &[date, host] : byDate)
        hosts += host;
    for (const auto &server : CDataSyncWrapper::getAllServers()) {
        const QString host = server->strServerURL.trimmed();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts += host;
    }
    return hosts;
}

QStringList CHostSuggestions::matching(const QStringList &hosts, const QString &typed, qsizetype limit)
{
    const QString wanted = typed.trimmed();
    QStringList found;
    for (const QString &host : hosts) {
        if (found.size() >= limit)
            break;
        if (host.contains(wanted, Qt::CaseInsensitive) && host.compare(wanted, Qt::CaseInsensitive) != 0)
            found += host;
    }
    return found;
}
