#pragma once

#include "CLanScanListUI.h"

#include <memory>

class CViewController;

// The LAN scan screen's whole view: the list with its overlay, and the place of the
// detail screen (pushed on a phone, the detail area on a tablet).
class CLanScanUI : public CLanScanListUI
{
public:
    virtual void showDetailScreen(const std::shared_ptr<CViewController> &screen) = 0;
    // Closes screen where it is on show; nothing when it is not.
    virtual void closeDetailScreen(const CViewController *screen) = 0;
};
