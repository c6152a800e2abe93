#pragma once

#include <QString>

// The Port scan screen's own parts beside the tool session's: the port field, the
// current port display, the caption above the transcript (open ports and progress) and
// the progress overlay that covers the screen while a stopped scan waits for its last
// probe.
class CPortScanUI
{
public:
    virtual ~CPortScanUI() = default;

    virtual QString portText() const = 0;
    virtual void setPortText(const QString &text) = 0;
    virtual void setPortFieldEnabled(bool enabled) = 0;
    virtual void setCurrentPortText(const QString &text) = 0;
    virtual void setOpenPortsText(const QString &text) = 0;
    virtual void showProgress(const QString &text) = 0;
    virtual void hideProgress() = 0;
};
