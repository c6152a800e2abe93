#pragma once

#include "CLanScanListUI.h"

#include <memory>

class CViewController;

// The LAN scan screen's whole view: the list with its overlay, its scrolling, and the
// place of the detail screen (pushed on a phone, the detail area on a tablet).
class CLanScanUI : public CLanScanListUI
{
public:
    // Brings row (from 0) to the top of the device list, animated.
    virtual void scrollToRow(int row) = 0;
    virtual void showDetailScreen(const std::shared_ptr<CViewController> &screen) = 0;
    // Closes screen where it is on show; nothing when it is not.
    virtual void closeDetailScreen(const CViewController *screen) = 0;
};
