#pragma once

#include "CPortScanProgressUI.h"

// The Port scan screen's own parts beside the tool session's: the port list and the
// scan's progress (the current port display, the caption above the transcript with the
// open ports, the overlay), and the port field's state.
class CPortScanUI : public CPortScanProgressUI
{
public:
    virtual void setPortFieldEnabled(bool enabled) = 0;
};
