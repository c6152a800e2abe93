#pragma once

#include "CWhoisServerFieldUI.h"

#include <QStringList>

// The Whois screen's server field and the drop-down list of known servers below it.
class CWhoisServerUI : public CWhoisServerFieldUI
{
public:
    // Shows the servers as the drop-down's rows, or hides the drop-down.
    virtual void showServerList(const QStringList &servers) = 0;
    virtual void hideServerList() = 0;
    virtual bool isServerListShown() const = 0;
    // Ends editing in both fields (the keyboard goes).
    virtual void endEditing() = 0;
};
