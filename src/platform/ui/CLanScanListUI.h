#pragma once

#include <QString>

// The LAN scan screen's list: the header and device list (read back from the screen
// when reloaded) and the progress overlay that covers every control during a scan. A
// terminal shows this much of the screen.
class CLanScanListUI
{
public:
    virtual ~CLanScanListUI() = default;
    virtual void reloadData() = 0;
    virtual void showProgress(const QString &label) = 0;
    // progress: 0 to 1.
    virtual void setProgress(float progress) = 0;
    virtual void hideProgress() = 0;
};
