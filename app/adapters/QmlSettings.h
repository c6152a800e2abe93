#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The settings page's view of the user's settings: each one with its name, value and
// built-in value; a change is checked and stored at once.
class QmlSettings : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
public:
    using QObject::QObject;

    // One map per setting: key, label, value, builtIn.
    Q_INVOKABLE QVariantList entries() const;
    Q_INVOKABLE QString value(const QString &key) const;
    // Stores the value; returns why it was refused, or an empty text when stored.
    Q_INVOKABLE QString change(const QString &key, const QString &value) const;
};
