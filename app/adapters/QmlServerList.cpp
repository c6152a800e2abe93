#include "QmlServerList.h"

#include "QmlChange.h"
#include "QmlServerEdit.h"
#include "screens/CServerListViewController.h"

QmlServerList::QmlServerList(const std::shared_ptr<CServerListViewController> &controller)
    : QmlTickedList(controller), m_servers(controller)
{
    connect(&m_editHost, &QmlServerEditHost::panelChanged, this, &QmlServerList::editPanelChanged);
}

void QmlServerList::setCancelVisible(bool visible)
{
    if (changeValue(m_cancelVisible, visible))
        emit searchCancelVisibleChanged();
}

void QmlServerList::beginSearch()
{
    if (const auto servers = m_servers.lock())
        servers->searchBarTextDidBeginEditing();
}

void QmlServerList::changeSearch(const QString &text)
{
    if (const auto servers = m_servers.lock())
        servers->searchBarTextDidChange(text);
}

void QmlServerList::submitSearch()
{
    if (const auto servers = m_servers.lock())
        servers->searchBarSearchButtonClicked();
}

void QmlServerList::cancelSearch()
{
    if (const auto servers = m_servers.lock())
        servers->searchBarCancelButtonClicked();
}

void QmlServerList::add()
{
    if (const auto servers = m_servers.lock())
        servers->addButtonClick();
}
