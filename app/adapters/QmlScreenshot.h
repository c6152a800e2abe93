#pragma once

#include <QString>

class QQuickWindow;

// Renders the window into a PNG file as soon as it has drawn a frame with its pages in
// place.
class QmlScreenshot
{
public:
    static bool capture(QQuickWindow *window, const QString &file);
};
