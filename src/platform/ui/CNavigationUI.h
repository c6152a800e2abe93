#pragma once

#include "CViewController.h"

#include <memory>

// The frame's places for screens: the navigation stack (phone, and the menu's own stack
// on a tablet) and the tablet's detail area.
class CNavigationUI
{
public:
    virtual ~CNavigationUI() = default;
    virtual void pushViewController(const std::shared_ptr<CViewController> &screen) = 0;
    virtual void popViewController() = 0;
    // Tablet: the screen becomes the root of a new stack in the detail area; nullptr
    // empties the area.
    virtual void detailViewShowViewController(const std::shared_ptr<CViewController> &screen) = 0;
    // Whether there is a detail area; a plain stack has none.
    virtual bool isTabletLayout() const { return false; }
    // The screen in the detail area, or nullptr.
    virtual std::shared_ptr<CViewController> detailViewController() const { return nullptr; }

    // A tool screen (or a LAN scan) opened from a list: pushed onto the stack on a phone,
    // the root of a new stack in the detail area on a tablet.
    void showToolScreen(const std::shared_ptr<CViewController> &screen)
    {
        if (isTabletLayout())
            detailViewShowViewController(screen);
        else
            pushViewController(screen);
    }
};
