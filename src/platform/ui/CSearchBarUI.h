#pragma once

// A search field above a list, with a cancel control that shows while it is edited.
class CSearchBarUI
{
public:
    virtual ~CSearchBarUI() = default;
    virtual void setCancelVisible(bool visible) = 0;
    virtual void clearText() = 0;
    virtual void hideKeyboard() = 0;
};
