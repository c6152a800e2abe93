#pragma once

#include <QString>

// A screen as the frame sees it: a name that tells the views which page to show, and
// the moments of its life on screen.
class CViewController
{
public:
    virtual ~CViewController() = default;
    virtual QString screenName() const = 0;
    // A screen that reads out a run (a tool, a LAN scan): the tablet shows it in its wide
    // detail area, not in the menu's narrow stack.
    virtual bool opensInDetailArea() const { return false; }
    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
};
