#pragma once

#include <QObject>

// Location permission, which the platform needs before it reveals the Wi-Fi network's
// name and hardware address. Linux has no such permission: asking grants "when in use".
class CLocationManager : public QObject
{
    Q_OBJECT
public:
    enum AuthorizationStatus {
        NotDetermined = 0,
        Restricted = 1,
        Denied = 2,
        AuthorizedAlways = 3,
        AuthorizedWhenInUse = 4,
    };

    using QObject::QObject;
    // The answer arrives later through authorizationChanged, as on platforms that ask.
    virtual void requestWhenInUseAuthorization();

signals:
    void authorizationChanged(int status);
};
