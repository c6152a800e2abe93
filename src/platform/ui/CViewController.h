#pragma once

#include <QString>

// A screen as the frame sees it: a name that tells the views which page to show, and
// the moments of its life on screen.
class CViewController
{
public:
    virtual ~CViewController() = default;
    virtual QString screenName() const = 0;
    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
};
