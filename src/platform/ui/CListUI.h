#pragma once

// A list of rows of fixed height in one section.
class CListUI
{
public:
    virtual ~CListUI() = default;
    virtual void reloadData() = 0;
    virtual void reloadRow(int row) = 0;
};
