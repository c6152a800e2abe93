#include "CReachability.h"

#include <QNetworkInformation>

bool CReachability::startNotifier()
{
    // Machines without NetworkManager have no default backend; glib watches the
    // kernel's view instead.
    if (!QNetworkInformation::loadDefaultBackend()
        && !QNetworkInformation::loadBackendByName(u"glib"))
        return false;
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return false;
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                emit reachabilityChanged(reachability == QNetworkInformation::Reachability::Disconnected
                                             ? NotReachable
                                             : Reachable);
            });
    return true;
}
