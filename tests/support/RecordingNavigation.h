#pragma once

#include "platform/ui/CNavigationUI.h"

#include <memory>
#include <vector>

// The navigation role as a recording of the screens pushed and shown in the detail area.
struct RecordingNavigation : CNavigationUI
{
    void pushViewController(const std::shared_ptr<CViewController> &screen) override { pushed.push_back(screen); }
    void popViewController() override { ++pops; }
    void detailViewShowViewController(const std::shared_ptr<CViewController> &screen) override
    {
        detail.push_back(screen);
    }
    bool isTabletLayout() const override { return tablet; }

    bool tablet = false;
    int pops = 0;
    std::vector<std::shared_ptr<CViewController>> pushed, detail;
};
