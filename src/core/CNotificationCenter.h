#pragma once

#include <QObject>
#include <QString>

// Named notifications within the process, posted and heard on the main thread: a screen
// tells whoever listens that something changed without knowing who that is (the server
// edit panel's "SERVER_ITEM_CHNAGED" retitles the tool picker).
class CNotificationCenter : public QObject
{
    Q_OBJECT
public:
    static CNotificationCenter *defaultCenter();

    void postNotificationName(const QString &name) { emit notificationPosted(name); }

signals:
    void notificationPosted(const QString &name);

private:
    CNotificationCenter() = default;
};
