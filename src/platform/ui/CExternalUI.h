#pragma once

#include <QUrl>

// Hands an address to the system: a web page to the browser, a mailto: message to the
// mail program. False when nothing could take it.
class CExternalUI
{
public:
    virtual ~CExternalUI() = default;
    virtual bool openURL(const QUrl &url) = 0;
};
