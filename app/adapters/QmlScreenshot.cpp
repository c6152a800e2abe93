#include "QmlScreenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickWindow>

bool QmlScreenshot::capture(QQuickWindow *window, const QString &file)
{
    if (!window)
        return false;
    // Let bindings, image loading and transitions settle before the frame is taken.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QImage image = window->grabWindow();
    return !image.isNull() && image.save(file, "PNG");
}
