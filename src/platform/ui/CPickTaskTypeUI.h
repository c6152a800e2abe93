#pragma once

#include "CListUI.h"

#include <QString>
#include <memory>

class CServerEditView;

// The tool picker: its list of tools, a title that follows the server's name, and the
// server edit panel it opens over the whole window.
class CPickTaskTypeUI : public CListUI
{
public:
    virtual void setTitle(const QString &title) = 0;
    virtual void presentServerEditView(const std::shared_ptr<CServerEditView> &panel) = 0;
};
