#pragma once

#include "core/CServerItem.h"

#include <memory>

class CServerEditUI;

// The edit panel of one saved server: a new name and host, checked and stored in the
// synchronised list. The record is shared with the tool picker that opened the panel.
class CServerEditView
{
public:
    // Posted after a save; the tool picker retitles itself on it.
    static constexpr const char *kServerItemChanged = "SERVER_ITEM_CHNAGED";

    // initWithServerItem
    explicit CServerEditView(std::shared_ptr<CServerItem> server);

    // Fills the fields from the record and gives the name field the keyboard.
    void setUI(CServerEditUI *ui);
    void save();
    void cancel();

    std::shared_ptr<CServerItem> serverItem;

private:
    CServerEditUI *m_ui = nullptr;
};
