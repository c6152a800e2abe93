#pragma once

#include <QString>

// The whois server a run asks, as every view holds it, a terminal too (its --server).
class CWhoisServerFieldUI
{
public:
    virtual ~CWhoisServerFieldUI() = default;

    virtual QString serverText() const = 0;
    virtual void setServerText(const QString &text) = 0;
};
