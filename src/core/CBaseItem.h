#pragma once

#include <QString>
#include <cstdint>

// What every list row shares: the tool menu rows, the task list and the server list.
class CBaseItem
{
public:
    virtual ~CBaseItem() = default;

    QString itemTitle;
    bool isSelected = false;
    bool isCurrentItem = false;
    uint64_t featureType = 0;   // tool menu rows only
};
