#pragma once

#include <QObject>
#include <QString>
#include <functional>

// In-process notices by name: a screen posts one, and the screens that observe that name
// hear it at once on the posting thread (the UI thread).
class CNotificationCenter : public QObject
{
    Q_OBJECT
public:
    static CNotificationCenter *defaultCenter();

    void postNotificationName(const QString &name) { emit posted(name); }
    // handler runs on each post of name for as long as context lives.
    QMetaObject::Connection addObserver(QObject *context, const QString &name, std::function<void()> handler);

signals:
    void posted(const QString &name);
};
