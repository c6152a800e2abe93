#include "CServerListViewController.h"

#include "CPickTaskTypeViewController.h"
#include "CServerEditView.h"
#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "platform/CKeyValueStore.h"
#include "platform/CNotificationCenter.h"
#include "platform/ui/CNavigationUI.h"
#include "platform/ui/CSearchBarUI.h"
#include "platform/ui/CServerEditHostUI.h"
#include "platform/ui/CTickedListUI.h"

#include <QCollator>
#include <QObject>
#include <algorithm>

namespace {

// The ordering of a file browser: case ignored, digit runs by their value. The "C" locale
// has no such collation, so it falls back to English.
QCollator fileBrowserCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace

CServerListViewController::CServerListViewController() : m_storeWatch(std::make_unique<QObject>())
{
    // A change of the list file made elsewhere (another process, or a sync tool) shows
    // at once. The store reads the file again first: its copy may not have caught up.
    QObject::connect(CDataSyncWrapper::store(), &CKeyValueStore::storeDidChangeExternally, m_storeWatch.get(), [this] {
        CDataSyncWrapper::store()->synchronize();
        reloadFromStore();
    });
    QObject::connect(CNotificationCenter::defaultCenter(), &CNotificationCenter::posted, m_storeWatch.get(),
                     [this](const QString &name) {
                         if (name == QLatin1String(CServerEditView::kServerItemChanged))
                             reloadFromStore();
                     });
}

CServerListViewController::~CServerListViewController() = default;

ServerList CServerListViewController::sortedServers(const ServerMap &servers, const QString &searchString)
{
    ServerList shown;
    for (const auto &server : servers) {
        if (searchString.isEmpty() || server->strServerName.contains(searchString, Qt::CaseInsensitive)
            || server->strServerURL.contains(searchString, Qt::CaseInsensitive))
            shown.push_back(server);
    }
    const QCollator collator = fileBrowserCollator();
    std::stable_sort(shown.begin(), shown.end(), [&](const auto &a, const auto &b) {
        return collator.compare(a->strServerName, b->strServerName) < 0;
    });
    return shown;
}

QString CServerListViewController::title() const
{
    return LocalizedStrings::text(QStringLiteral("ServerListView_Title_Key"));
}

// A search that hides every server says so, rather than that there are none.
QString CServerListViewController::emptyRowText() const
{
    const bool searched = !searchString.isEmpty() && m_anySaved;
    return LocalizedStrings::text(searched ? QStringLiteral("ServerListView_Cell_NoMatch_Key")
                                           : QStringLiteral("ServerListView_Cell_Empty_Key"));
}

TickedRow CServerListViewController::rowAt(int row) const
{
    const CServerItem &server = *serverArray[size_t(row)];
    TickedRow shown;
    shown.title = server.strServerName;
    shown.detail = server.strServerURL;
    shown.ticked = server.isSelected;
    shown.current = server.isCurrentItem;
    return shown;
}

CTickedListViewController::RemovalAlerts CServerListViewController::removalAlerts() const
{
    return {QStringLiteral("ServerListView_Delete_One_Key"), QStringLiteral("ServerListView_DeleteServer_Info1_Key"),
            2012090501, QStringLiteral("ServerListView_DeleteServer_Info2_Key"), 2012090502, 2013120501};
}

void CServerListViewController::viewDidLoad()
{
    loadData();
}

// On every appearance, so that an edit in the picker's panel or a server added by a tool
// screen shows on return.
void CServerListViewController::viewDidAppear()
{
    reloadFromStore();
}

void CServerListViewController::loadData()
{
    const ServerMap all = CDataSyncWrapper::getAllServers();
    m_anySaved = !all.isEmpty();
    serverArray = sortedServers(all, searchString);
    // Said when the file turns unreadable, not again at every appearance or search.
    const bool unreadable = CDataSyncWrapper::isListUnreadable();
    if (unreadable && !m_listUnreadable)
        CAlertViewManager::sharedInstance()->reportProblem(CDataSyncWrapper::unreadableListText());
    m_listUnreadable = unreadable;
}

void CServerListViewController::reloadFromStore()
{
    loadData();
    updateSelectToggle();
    reloadData();
}

void CServerListViewController::searchBarTextDidBeginEditing()
{
    if (m_searchBar)
        m_searchBar->setCancelVisible(true);
}

void CServerListViewController::searchBarTextDidChange(const QString &text)
{
    searchString = text;
    reloadFromStore();
}

void CServerListViewController::searchBarSearchButtonClicked()
{
    if (!m_searchBar)
        return;
    m_searchBar->hideKeyboard();
    m_searchBar->setCancelVisible(false);
}

void CServerListViewController::searchBarCancelButtonClicked()
{
    if (m_searchBar) {
        m_searchBar->clearText();
        m_searchBar->setCancelVisible(false);
        m_searchBar->hideKeyboard();
    }
    searchBarTextDidChange(QString());
}

void CServerListViewController::didSelectRowAtIndex(int row)
{
    if (row < 0 || row >= itemCount())
        return;   // the empty-list row does nothing
    const std::shared_ptr<CServerItem> &server = serverArray[size_t(row)];
    // The row's own highlight flips; the list is read again (highlights gone) when it
    // comes back into view.
    server->isCurrentItem = !server->isCurrentItem;
    if (m_list)
        m_list->reloadRow(row);
    selectedCellIndexPath = row;
    pickTaskViewController = std::make_shared<CPickTaskTypeViewController>();
    pickTaskViewController->setTitle(server->strServerName);
    pickTaskViewController->setServerItem(server);
    pickTaskViewController->setViewType(1);
    if (m_navigation)
        m_navigation->pushViewController(pickTaskViewController);
}

void CServerListViewController::removeData()
{
    ServerList ticked;
    std::copy_if(serverArray.begin(), serverArray.end(), std::back_inserter(ticked),
                 [](const auto &server) { return server->isSelected; });
    CDataSyncWrapper::reportSave(CDataSyncWrapper::removeServers(ticked));
    loadData();
    selectedCellIndexPath = -1;
}

void CServerListViewController::addButtonClick()
{
    serverEditView = std::make_shared<CServerEditView>(std::make_shared<CServerItem>());
    if (m_editHost)
        m_editHost->presentServerEditView(serverEditView);
}

int CServerListViewController::removeItemObject(const std::any &item)
{
    const auto *server = std::any_cast<std::shared_ptr<CServerItem>>(&item);
    if (!server)
        return -1;
    // By host: a reload since the swipe (the file changed) made new records.
    const QString &host = (*server)->strServerURL;
    const auto found = std::find_if(serverArray.begin(), serverArray.end(),
                                    [&](const auto &listed) { return listed->strServerURL == host; });
    if (found == serverArray.end())
        return -1;   // gone since the swipe
    if (!CDataSyncWrapper::reportSave(CDataSyncWrapper::removeServers({*found})))
        return -1;
    const int row = int(found - serverArray.begin());
    serverArray.erase(found);
    return row;
}
