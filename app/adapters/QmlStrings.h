#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Lets the views look up texts of the strings table: Strings.text("NavBar_Start_Key").
class QmlStrings : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Strings)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString text(const QString &key) const;
};
