#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QWindow;

// The desktop's own file dialogs, through the file chooser of the XDG desktop portal on
// the session bus (GNOME, KDE and the other desktops serve it, sandboxed or not). The
// dialog is modal to the app's window, which the portal is told as its parent.
class DesktopFileDialog : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the session bus offers the portal.
    static bool available();
    // How the portal knows a window ("x11:<id>"); empty where it has no handle for it
    // (Wayland needs an exported one, offscreen has none).
    static QString parentHandle(const QWindow *window);

    // Asks for a place to save name, starting in folder.
    void save(QWindow *parent, const QString &title, const QString &folder, const QString &name);
    // Asks for one existing file, starting in folder, offering the files matching one of
    // patterns ("*.png") under filterName.
    void open(QWindow *parent, const QString &title, const QString &folder, const QString &filterName,
              const QStringList &patterns);

signals:
    // The user picked a file.
    void chosen(const QString &path);
    // The portal could not show its dialog (a cancel says nothing).
    void failed();

private slots:
    void response(uint code, const QVariantMap &results);

private:
    void ask(const QString &method, QWindow *parent, const QString &title, QVariantMap options);

    QString m_requestPath;
};
