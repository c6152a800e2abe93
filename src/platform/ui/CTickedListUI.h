#pragma once

#include "CListUI.h"

#include <QString>
#include <functional>

// A list whose rows carry ticks, with a toolbar holding Remove and a select toggle.
class CTickedListUI : public CListUI
{
public:
    // The select toggle's second form (untick all) when true, its first (tick all) when not.
    virtual void setSelectToggleUnselects(bool unselects) = 0;
    // Takes one row out of the list; the rows below move up.
    virtual void deleteRow(int row, bool animated) = 0;
    // Covers the list with a progress overlay while a step runs.
    virtual void showProgress(const QString &text) = 0;
    virtual void hideProgress() = 0;
    // Runs step once the overlay is on screen, so that it covers the step even when the
    // step holds the main thread; at once where nothing is drawn.
    virtual void whenProgressShown(std::function<void()> step) { step(); }
};
