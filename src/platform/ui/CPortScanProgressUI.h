#pragma once

#include <QString>

// What every view of a port scan shows, a terminal too: the port list, the port being
// probed, the open ports and progress, and the overlay while a stopped scan waits for its
// last probe.
class CPortScanProgressUI
{
public:
    virtual ~CPortScanProgressUI() = default;

    virtual QString portText() const = 0;
    virtual void setPortText(const QString &text) = 0;
    virtual void setCurrentPortText(const QString &text) = 0;
    virtual void setOpenPortsText(const QString &text) = 0;
    // Whether the port being probed, the open ports and progress are on show: their texts
    // are made for every probe, and not for a view that would drop them.
    virtual bool showsScanProgress() const { return true; }
    virtual void showProgress(const QString &text) = 0;
    virtual void hideProgress() = 0;
};
