#pragma once

#include "CListUI.h"

// The network list's view: its rows, and leaving the screen when too few networks are
// left to choose from.
class CLanNetworkUI : public CListUI
{
public:
    virtual void closeScreen() = 0;
};
