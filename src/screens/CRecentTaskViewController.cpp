#include "CRecentTaskViewController.h"

#include "Common/LocalizedStrings.h"
#include "ToolCatalog.h"
#include "core/CAlertViewManager.h"
#include "engines/CServerMonitor.h"
#include "platform/ui/CNavigationUI.h"

#include <algorithm>

void CRecentTaskViewController::viewDidAppear()
{
    // Read again each time: ticks and the highlight do not outlive the screen.
    loadData();
    updateSelectToggle();
    reloadData();
}

void CRecentTaskViewController::viewWillDisappear()
{
    // Back on a tablet also empties the detail area.
    if (m_navigation && m_navigation->isTabletLayout())
        m_navigation->detailViewShowViewController(nullptr);
}

QString CRecentTaskViewController::title() const
{
    return LocalizedStrings::text(QStringLiteral("RecentTaskView_Title_Key"));
}

QString CRecentTaskViewController::emptyRowText() const
{
    return LocalizedStrings::text(QStringLiteral("RecentTaskView_Cell_Empty_Key"));
}

TickedRow CRecentTaskViewController::rowAt(int row) const
{
    const CTaskItem &task = *taskArray[size_t(row)];
    // A row tells its tool by the tool's icon, as the menu does.
    const ToolDescriptor *tool = ToolCatalog::toolOfTask(task.nTaskType);
    return {task.strTaskURL,
            task.stringCreateDateTime(),
            tool ? LocalizedStrings::text(QString::fromLatin1(tool->titleKey)) : QString(),
            task.isSelected,
            task.isCurrentItem,
            tool ? QString::fromLatin1(tool->icon) : QString()};
}

bool CRecentTaskViewController::loadData()
{
    std::optional<TaskList> stored = CDatabaseWrapper::taskItemList();
    taskArray = std::move(stored).value_or(TaskList{});
    std::stable_sort(taskArray.begin(), taskArray.end(), [](const auto &a, const auto &b) {
        return a->pTaskDateTime > b->pTaskDateTime;
    });
    selectedCellIndexPath.reset();
    return stored.has_value();
}

std::shared_ptr<CViewController> CRecentTaskViewController::taskScreen(std::shared_ptr<CTaskItem> task)
{
    if (!task)
        return nullptr;
    if (task->nTaskType == TaskTypeServerMonitor)
        CServerMonitor::runningMonitor()->removeAllMonitor();
    return ToolCatalog::makeTaskScreen(std::move(task));
}

void CRecentTaskViewController::didSelectRowAtIndex(int row)
{
    if (row < 0 || row >= itemCount())
        return;
    markCurrentRow(row);
    selectedCellIndexPath = row;
    const std::shared_ptr<CTaskItem> &task = taskArray[size_t(row)];
    std::shared_ptr<CViewController> screen = taskScreen(task);
    if (!screen)
        return;
    toolViewControllers[task->nTaskType] = screen;
    if (m_navigation)
        m_navigation->showToolScreen(screen);
}

CTickedListViewController::RemovalAlerts CRecentTaskViewController::removalAlerts() const
{
    return {QStringLiteral("RecentTaskView_DeleteServer_Info1_Key"), kAlertTagRemoveTicked,
            QStringLiteral("RecentTaskView_DeleteServer_Info2_Key"), kAlertTagNothingTicked,
            QStringLiteral("ServerListView_DeleteServer_Info1_Key"), kAlertTagRemoveSwiped};
}

bool CRecentTaskViewController::removeTasks(const TaskList &tasks)
{
    std::vector<int64_t> ids;
    ids.reserve(tasks.size());
    for (const auto &task : tasks)
        ids.push_back(task->nTaskID);
    std::optional<std::vector<int64_t>> removed = CDatabaseWrapper::removeTaskItemsWithIDs(ids);
    if (!removed) {
        CAlertViewManager::sharedInstance()->reportFailedSave(CDatabaseWrapper::databasePath());
        return false;
    }
    // A log left without its row is harmless; a row left without its log is a loss.
    std::sort(removed->begin(), removed->end());
    for (const auto &task : tasks) {
        if (std::binary_search(removed->begin(), removed->end(), task->nTaskID))
            task->removeLogFolder();
    }
    return true;
}

void CRecentTaskViewController::removeData()
{
    TaskList ticked;
    std::copy_if(taskArray.begin(), taskArray.end(), std::back_inserter(ticked),
                 [](const auto &task) { return task->isSelected; });
    removeTasks(ticked);
    loadData();
}

int CRecentTaskViewController::removeItemObject(const std::any &item)
{
    const auto *task = std::any_cast<std::shared_ptr<CTaskItem>>(&item);
    const auto it = task ? std::find(taskArray.begin(), taskArray.end(), *task) : taskArray.end();
    if (it == taskArray.end())
        return -1;
    const int row = int(it - taskArray.begin());
    if (!removeTasks({*it}))
        return -1;   // still stored: the row stays
    taskArray.erase(it);
    return row;
}
