#pragma once

#include "DesktopFileDialog.h"

#include <QObject>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The share sheet's actions for one file: save a copy where the user chooses (in the
// desktop's own save dialog when it offers one, else in the app's), put its text on the
// clipboard, or hand it to the desktop's application for it.
class QmlShareSheet : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Share)
    QML_SINGLETON
public:
    explicit QmlShareSheet(QObject *parent = nullptr);

    // The file name a copy is offered under.
    Q_INVOKABLE QString fileName(const QString &file) const;
    // Where a save dialog starts: the user's documents folder (home without one).
    Q_INVOKABLE QUrl startFolder() const;
    // "Save a copy…": the desktop's save dialog over window, or saveDialogRequested for
    // the app's.
    Q_INVOKABLE void chooseCopy(const QString &file, QWindow *window);
    // The file a name typed in folder stands for: an absolute name ("/…", "~/…") as it
    // is, any other inside folder.
    Q_INVOKABLE QString copyTarget(const QUrl &folder, const QString &name) const;
    // The folder at path; empty when path is none.
    Q_INVOKABLE QUrl folderAt(const QString &path) const;
    Q_INVOKABLE bool fileExists(const QString &path) const;
    // An existing file at the target is replaced; a saved copy is noticed. Each action
    // that fails says so in an alert and returns false.
    Q_INVOKABLE bool saveCopy(const QString &file, const QString &target) const;
    Q_INVOKABLE bool copyText(const QString &file) const;
    Q_INVOKABLE bool openWith(const QString &file) const;

signals:
    // A short notice for the user that an action succeeded ("Copied …").
    void noticed(const QString &text) const;
    // The desktop offers no save dialog: the app's own is to choose where file goes.
    void saveDialogRequested(const QString &file);

private:
    DesktopFileDialog m_desktopDialog;
    QString m_copying;   // the file the desktop's dialog is open for
};
