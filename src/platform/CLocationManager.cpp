#include "CLocationManager.h"

#include <QTimer>

void CLocationManager::requestWhenInUseAuthorization()
{
    QTimer::singleShot(0, this, [this] { emit authorizationChanged(AuthorizedWhenInUse); });
}
