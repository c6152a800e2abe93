#pragma once

#include <QString>
#include <QStringList>

// The Whois screen's server field and the drop-down list of known servers below it.
class CWhoisServerUI
{
public:
    virtual ~CWhoisServerUI() = default;

    virtual QString serverText() const = 0;
    virtual void setServerText(const QString &text) = 0;
    // Shows the servers as the drop-down's rows, or hides the drop-down.
    virtual void showServerList(const QStringList &servers) = 0;
    virtual void hideServerList() = 0;
    virtual bool isServerListShown() const = 0;
    // Ends editing in both fields (the keyboard goes).
    virtual void endEditing() = 0;
};
