#pragma once

#include "platform/CAlertView.h"

// Alerts on a terminal: the title and message go to standard error and the alert is
// answered at once. A confirmation (more than one button) is accepted when the user gave
// --yes or answers y on the terminal; without a terminal its cancel button is pressed.
class ConsoleAlertPresenter : public CAlertPresenter
{
public:
    explicit ConsoleAlertPresenter(bool assumeYes) : m_assumeYes(assumeYes) {}

    void presentAlert(CAlertView *alert) override;
    void dismissAlert(CAlertView *) override {}

    // True once an alert with a single button (a warning or an error) was shown.
    bool sawWarning() const { return m_sawWarning; }

private:
    bool m_assumeYes;
    bool m_sawWarning = false;
};
