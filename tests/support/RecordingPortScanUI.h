#pragma once

#include "platform/ui/CPortScanUI.h"

#include <QStringList>
#include <functional>

// The Port scan screen's own view parts, recording what the logic asked of them.
struct RecordingPortScanUI : CPortScanUI
{
    QString portText() const override { return ports; }
    void setPortText(const QString &text) override { ports = text; }
    void setPortFieldEnabled(bool enabled) override { portEnabled = enabled; }
    void setCurrentPortText(const QString &text) override
    {
        shownPorts << text;
        if (onCurrentPort)
            onCurrentPort(text);
    }
    void setOpenPortsText(const QString &text) override { openPorts = text; }
    void showProgress(const QString &text) override { progress = text; progressShown = true; }
    void hideProgress() override { progressShown = false; }

    QString ports, progress, openPorts;
    QStringList shownPorts;
    bool portEnabled = true, progressShown = false;
    // Called as each port is shown: a test presses Stop or Close at a given port.
    std::function<void(const QString &)> onCurrentPort;
};
