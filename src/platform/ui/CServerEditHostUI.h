#pragma once

#include <memory>

class CServerEditView;

// A screen that opens the server edit panel over the whole window.
class CServerEditHostUI
{
public:
    virtual ~CServerEditHostUI() = default;
    virtual void presentServerEditView(const std::shared_ptr<CServerEditView> &panel) = 0;
};
