#include "CNotificationCenter.h"

CNotificationCenter *CNotificationCenter::defaultCenter()
{
    static CNotificationCenter center;
    return &center;
}

QMetaObject::Connection CNotificationCenter::addObserver(QObject *context, const QString &name,
                                                         std::function<void()> handler)
{
    return connect(this, &CNotificationCenter::posted, context,
                   [name, handler = std::move(handler)](const QString &posted) {
                       if (posted == name)
                           handler();
                   });
}
