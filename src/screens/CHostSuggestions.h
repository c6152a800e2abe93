#pragma once

#include <QString>
#include <QStringList>

// The hosts a host field offers as the user types: those of the task history, the most
// recently run first, then the saved servers' hosts not among them.
class CHostSuggestions
{
public:
    // Every host, once, in the order offered; empty when neither store can be read.
    static QStringList recentHosts();
    // The hosts containing `typed` (case ignored), at most `limit`, in their order; the
    // typed text itself is not offered again.
    static QStringList matching(const QStringList &hosts, const QString &typed, qsizetype limit);
};
