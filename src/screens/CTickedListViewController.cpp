#include "CTickedListViewController.h"

#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CBaseItem.h"
#include "platform/ui/CTickedListUI.h"

void CTickedListViewController::setUI(CTickedListUI *list, CNavigationUI *navigation)
{
    m_list = list;
    m_navigation = navigation;
}

bool CTickedListViewController::anyTicked() const
{
    return tickedCount() > 0;
}

int CTickedListViewController::tickedCount() const
{
    int ticked = 0;
    for (int row = 0; row < itemCount(); ++row)
        ticked += itemAt(row)->isSelected ? 1 : 0;
    return ticked;
}

void CTickedListViewController::cellSelected(int row)
{
    if (row < 0 || row >= itemCount())
        return;
    CBaseItem *item = itemAt(row);
    item->isSelected = !item->isSelected;
    if (m_list)
        m_list->reloadRow(row);
    updateSelectToggle();
}

void CTickedListViewController::didItemClicked(int tag)
{
    const RemovalAlerts alerts = removalAlerts();
    if (tag == kItemTagSelectToggle) {
        const bool tick = !anyTicked();
        for (int row = 0; row < itemCount(); ++row)
            itemAt(row)->isSelected = tick;
        updateSelectToggle();
        reloadData();
    } else if (tag == kItemTagRemove && anyTicked()) {
        askToRemove(tickedCount(), alerts.confirmTag);
    } else if (tag == kItemTagRemove) {
        auto alert = CAlertView::withKeys(QStringLiteral("Alert_Title_Info_Key"), alerts.nothingTickedKey,
                                          QStringLiteral("Alert_Button_Confirm_Key"));
        alert->tag = alerts.nothingTickedTag;
        CAlertViewManager::sharedInstance()->registration(std::move(alert));
    }
}

void CTickedListViewController::commitDeleteAtIndex(int row)
{
    if (row < 0 || row >= itemCount())
        return;
    askToRemove(1, removalAlerts().swipeTag, itemObject(row));
}

void CTickedListViewController::askToRemove(int count, int tag, std::any item)
{
    const RemovalAlerts alerts = removalAlerts();
    auto alert = CAlertView::deletionQuestion(count == 1 ? LocalizedStrings::text(alerts.confirmOneKey)
                                                         : LocalizedStrings::format(alerts.confirmManyKey, count),
                                              this);
    alert->tag = tag;
    if (item.has_value())
        CAlertViewManager::sharedInstance()->registration(std::move(alert), std::move(item));
    else
        CAlertViewManager::sharedInstance()->registration(std::move(alert));
}

void CTickedListViewController::alertViewClickedButtonAtIndex(CAlertView *alert, int index)
{
    if (index != 1)
        return;
    const RemovalAlerts alerts = removalAlerts();
    if (alert->tag == alerts.confirmTag) {
        runBehindProgress([this] { removeData(); });
    } else if (alert->tag == alerts.swipeTag) {
        const std::any *item = CAlertViewManager::sharedInstance()->getUserObjectByAlert(alert);
        if (item)
            rowRemoved(removeItemObject(*item));
    }
}

void CTickedListViewController::rowRemoved(int row)
{
    if (row < 0)
        return;
    updateSelectToggle();
    if (!m_list)
        return;
    if (itemCount() == 0)
        m_list->reloadData();
    else
        m_list->deleteRow(row, row < itemCount());
}

void CTickedListViewController::markCurrentRow(int row)
{
    for (int other = 0; other < itemCount(); ++other) {
        CBaseItem *item = itemAt(other);
        if (item->isCurrentItem && other != row) {
            item->isCurrentItem = false;
            if (m_list)
                m_list->reloadRow(other);
        }
    }
    itemAt(row)->isCurrentItem = true;
    if (m_list)
        m_list->reloadRow(row);
}

void CTickedListViewController::runBehindProgress(std::function<void()> step)
{
    auto run = [this, step = std::move(step)] {
        step();
        if (m_list)
            m_list->hideProgress();
        updateSelectToggle();
        reloadData();
    };
    if (!m_list) {
        run();
        return;
    }
    m_list->showProgress(LocalizedStrings::text(QStringLiteral("HUD_Title_Key")));
    m_list->whenProgressShown(std::move(run));
}

void CTickedListViewController::updateSelectToggle()
{
    if (m_list)
        m_list->setSelectToggleUnselects(anyTicked());
}

void CTickedListViewController::reloadData()
{
    if (m_list)
        m_list->reloadData();
}
