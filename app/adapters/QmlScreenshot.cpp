#include "QmlScreenshot.h"

#include <QEventLoop>
#include <algorithm>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

// A page pushed just before the shot slides in first.
bool pageTransitionRunning(const QQuickItem *item)
{
    if (item->inherits("QQuickStackView") && item->property("busy").toBool())
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), pageTransitionRunning);
}

// Runs the event loop until the window has drawn a frame with no page transition under
// way; a window that draws nothing is given up on after a few seconds.
void waitForSettledFrame(QQuickWindow *window)
{
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (!pageTransitionRunning(window->contentItem()))
            loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
}

} // namespace

bool QmlScreenshot::capture(QQuickWindow *window, const QString &file)
{
    if (!window)
        return false;
    waitForSettledFrame(window);
    const QImage image = window->grabWindow();
    return !image.isNull() && image.save(file, "PNG");
}
