#pragma once

#include <QString>

class QQuickWindow;

// Renders the window as it stands now into a PNG file.
class QmlScreenshot
{
public:
    static bool capture(QQuickWindow *window, const QString &file);
};
