#pragma once

#include "core/CServerItem.h"

#include <memory>

class CServerEditUI;

// The edit panel of one saved server, or of a new one (a record without a host yet): its
// name, host, ports and whois server, checked and stored in the synchronised list by the
// rules every server change follows. An edited record is shared with the tool picker
// that opened the panel.
class CServerEditView
{
public:
    // Posted after a save; the tool picker retitles itself on it, the list reloads.
    static constexpr const char *kServerItemChanged = "SERVER_ITEM_CHNAGED";

    // initWithServerItem
    explicit CServerEditView(std::shared_ptr<CServerItem> server);

    // Whether the panel adds a server rather than edits one.
    bool addsServer() const { return m_adds; }
    // Fills the fields from the record and gives the name field the keyboard.
    void setUI(CServerEditUI *ui);
    void save();
    void cancel();

    std::shared_ptr<CServerItem> serverItem;

private:
    CServerEditUI *m_ui = nullptr;
    bool m_adds;
};
