#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The desktop's own save dialog, through the file chooser of the XDG desktop portal on
// the session bus (GNOME, KDE and the other desktops serve it, sandboxed or not).
class DesktopSaveDialog : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the session bus offers the portal.
    static bool available();
    // Asks the portal for a place to save name, starting in folder. chosen follows when
    // the user picks one; failed when the portal could not show its dialog (a cancel
    // says nothing).
    void open(const QString &title, const QString &folder, const QString &name);

signals:
    void chosen(const QString &path);
    void failed();

private slots:
    void response(uint code, const QVariantMap &results);

private:
    QString m_requestPath;
};
