#pragma once

#include <QString>
#include <memory>

class CViewController;

// The LAN scan screen's view: the header and device list (read back from the screen
// when reloaded), the progress overlay that covers every control during a scan, and the
// place of the detail screen (pushed on a phone, the detail area on a tablet).
class CLanScanUI
{
public:
    virtual ~CLanScanUI() = default;
    virtual void reloadData() = 0;
    // Brings row (from 0) to the top of the device list, animated.
    virtual void scrollToRow(int row) = 0;
    virtual void showProgress(const QString &label) = 0;
    // progress: 0 to 1.
    virtual void setProgress(float progress) = 0;
    virtual void hideProgress() = 0;
    virtual void showDetailScreen(const std::shared_ptr<CViewController> &screen) = 0;
    // Closes screen where it is on show; nothing when it is not.
    virtual void closeDetailScreen(const CViewController *screen) = 0;
};
