#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The share sheet's actions for one file: save a copy where the user chooses, put its
// text on the clipboard, or hand it to the desktop's application for it.
class QmlShareSheet : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Share)
    QML_SINGLETON
public:
    using QObject::QObject;

    // The file name a copy is offered under.
    Q_INVOKABLE QString fileName(const QString &file) const;
    // Where the save dialog starts: the user's documents folder (home without one), under
    // the file's name.
    Q_INVOKABLE QUrl suggestedCopy(const QString &file) const;
    // An existing file at the target is replaced. Each action that fails says so in an
    // alert and returns false.
    Q_INVOKABLE bool saveCopy(const QString &file, const QUrl &target) const;
    Q_INVOKABLE bool copyText(const QString &file) const;
    Q_INVOKABLE bool openWith(const QString &file) const;

signals:
    // A short notice for the user that an action succeeded ("Copied …").
    void noticed(const QString &text) const;
};
