#pragma once

#include "CListUI.h"
#include "CServerEditHostUI.h"

#include <QString>

// The tool picker: its list of tools, a title that follows the server's name, and the
// server edit panel it opens over the whole window.
class CPickTaskTypeUI : public CListUI, public CServerEditHostUI
{
public:
    virtual void setTitle(const QString &title) = 0;
};
