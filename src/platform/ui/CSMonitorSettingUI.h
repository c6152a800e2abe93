#pragma once

#include <QString>

// What the monitor settings screen's logic asks of its view: the two number fields, the
// choice between any answer and the current content, the content view, the busy
// indicator of the content fetch, and closing the screen.
class CSMonitorSettingUI
{
public:
    enum class Field { Interval, Timeout };

    virtual ~CSMonitorSettingUI() = default;

    virtual QString fieldText(Field field) const = 0;
    virtual void setFieldText(Field field, const QString &text) = 0;
    // Puts the keyboard into the field.
    virtual void focusField(Field field) = 0;
    virtual void endEditing() = 0;
    // Shows choice 0 (any answer) or 1 (the current content) as selected.
    virtual void showSelectedChoice(int index) = 0;
    virtual void setContentText(const QString &text) = 0;
    virtual void setContentVisible(bool visible) = 0;
    // Shown and animating, or stopped and hidden.
    virtual void setBusy(bool busy) = 0;
    virtual bool isBusy() const = 0;
    virtual void closeSettings() = 0;
};
