#pragma once

#include "platform/CAlertView.h"

// Alerts on a terminal: the title and message go to standard error and the alert is
// answered at once. A confirmation (more than one button) is accepted when the user gave
// --yes or answers y on the terminal; without a terminal its cancel button is pressed.
class ConsoleAlertPresenter : public CAlertPresenter
{
public:
    // json: each alert is printed as a {"error": message, "title": title} line.
    ConsoleAlertPresenter(bool assumeYes, bool json) : m_assumeYes(assumeYes), m_json(json) {}

    void presentAlert(CAlertView *alert) override;

    // True once an alert with a single button (a warning or an error) was shown.
    bool sawWarning() const { return m_sawWarning; }

private:
    bool m_assumeYes;
    bool m_json;
    bool m_sawWarning = false;
};
