#pragma once

#include <QString>

// The monitor settings as every view holds them, a terminal too: the two number fields'
// texts, the choice between any answer and the current content, the busy state of the
// content fetch, and closing the settings.
class CSMonitorSettingFormUI
{
public:
    enum class Field { Interval, Timeout };

    virtual ~CSMonitorSettingFormUI() = default;

    virtual QString fieldText(Field field) const = 0;
    virtual void setFieldText(Field field, const QString &text) = 0;
    // Shows choice 0 (any answer) or 1 (the current content) as selected.
    virtual void showSelectedChoice(int index) = 0;
    // Shown and animating, or stopped and hidden.
    virtual void setBusy(bool busy) = 0;
    virtual bool isBusy() const = 0;
    virtual void closeSettings() = 0;
};
