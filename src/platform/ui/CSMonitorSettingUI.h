#pragma once

#include "CSMonitorSettingFormUI.h"

// What the monitor settings screen adds to the settings' values: the keyboard in the
// number fields and the view of the fetched content.
class CSMonitorSettingUI : public CSMonitorSettingFormUI
{
public:
    // Puts the keyboard into the field.
    virtual void focusField(Field field) = 0;
    virtual void endEditing() = 0;
    virtual void setContentText(const QString &text) = 0;
    virtual void setContentVisible(bool visible) = 0;
};
