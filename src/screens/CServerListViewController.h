#pragma once

#include "CTickedListViewController.h"
#include "core/CDataSyncWrapper.h"
#include "core/CServerItem.h"

#include <QString>
#include <memory>
#include <vector>

class CPickTaskTypeViewController;
class CSearchBarUI;
class CServerEditHostUI;
class CServerEditView;
class QObject;

using ServerList = std::vector<std::shared_ptr<CServerItem>>;

// The saved servers, sorted by name as a file browser sorts and searched by name and
// host; the ticked servers are removed together, one by a swipe. A row opens the tool
// picker for its server; Add opens the edit panel on a new server. The list is read from
// the synchronised server list each time the screen comes into view, after a save in an
// edit panel and whenever that list changes on disk.
class CServerListViewController : public CTickedListViewController
{
public:
    static constexpr int kRowHeight = 60;

    CServerListViewController();
    ~CServerListViewController() override;

    // The servers by name in natural order (case ignored, digit runs by value), keeping
    // those whose name or host contains searchString, case ignored.
    static ServerList sortedServers(const ServerMap &servers, const QString &searchString);

    QString screenName() const override { return QStringLiteral("ServerListView"); }
    QString title() const override;
    QString emptyRowText() const override;
    int itemCount() const override { return int(serverArray.size()); }
    TickedRow rowAt(int row) const override;
    void didSelectRowAtIndex(int row) override;

    int rowHeight() const override { return kRowHeight; }
    void setSearchBarUI(CSearchBarUI *searchBar) { m_searchBar = searchBar; }
    void setEditHostUI(CServerEditHostUI *editHost) { m_editHost = editHost; }
    // Add: the edit panel on a new server.
    void addButtonClick();
    void viewDidLoad() override;
    void viewDidAppear() override;
    void loadData();

    void searchBarTextDidBeginEditing();
    void searchBarTextDidChange(const QString &text);
    void searchBarCancelButtonClicked();
    void searchBarSearchButtonClicked();

    ServerList serverArray;
    QString searchString;
    int selectedCellIndexPath = -1;
    std::shared_ptr<CPickTaskTypeViewController> pickTaskViewController;
    std::shared_ptr<CServerEditView> serverEditView;

protected:
    RemovalAlerts removalAlerts() const override;
    CBaseItem *itemAt(int row) const override { return serverArray[size_t(row)].get(); }
    std::any itemObject(int row) const override { return serverArray[size_t(row)]; }
    // The ticked servers leave the synchronised list in one write; the list then shows
    // the remaining servers, sorted and searched as on loading.
    void removeData() override;
    int removeItemObject(const std::any &item) override;

private:
    void reloadFromStore();

    CSearchBarUI *m_searchBar = nullptr;
    CServerEditHostUI *m_editHost = nullptr;
    // Hears the server list file change on disk, and saves in edit panels, while the
    // screen lives.
    std::unique_ptr<QObject> m_storeWatch;
    bool m_listUnreadable = false;   // as at the last load
    bool m_anySaved = false;         // as at the last load
};
