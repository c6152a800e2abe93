#pragma once

#include <QString>

// The server edit panel over the whole window: name, host, ports and whois server fields
// with their captions, an error label hidden until a check fails, Save and Cancel.
class CServerEditUI
{
public:
    virtual ~CServerEditUI() = default;
    virtual QString nameText() const = 0;
    virtual QString hostText() const = 0;
    virtual QString portsText() const = 0;
    virtual QString whoisText() const = 0;
    virtual void setFields(const QString &name, const QString &host, const QString &ports, const QString &whois) = 0;
    virtual void showError(const QString &text) = 0;
    virtual void focusNameField() = 0;
    virtual void focusHostField() = 0;
    virtual void focusPortsField() = 0;
    virtual void closePanel() = 0;
};
