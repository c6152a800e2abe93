#include "CRecentTaskViewController.h"

#include "CToolViewController.h"
#include "Common/LocalizedStrings.h"
#include "ToolCatalog.h"
#include "core/CAlertViewManager.h"
#include "engines/CServerMonitor.h"
#include "platform/CNotificationCenter.h"
#include "platform/ui/CNavigationUI.h"

#include <algorithm>
#include <set>

CRecentTaskViewController::CRecentTaskViewController() : m_storeObserver(std::make_unique<QObject>())
{
    CNotificationCenter::defaultCenter()->addObserver(m_storeObserver.get(),
                                                      QString::fromLatin1(CDatabaseWrapper::kTaskListChanged),
                                                      [this] { taskListChanged(); });
}

CRecentTaskViewController::~CRecentTaskViewController() = default;

void CRecentTaskViewController::viewDidAppear()
{
    // Read again each time: ticks and the highlight do not outlive the screen.
    m_inView = true;
    runBehindProgress([this] { loadData(); });
}

void CRecentTaskViewController::viewWillDisappear()
{
    m_inView = false;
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

void CRecentTaskViewController::taskListChanged()
{
    if (!m_inView)
        return;
    // Records still listed stay the same records, with their ticks, their highlight and
    // a swipe that may be waiting for its answer; they take the stored host and date.
    std::map<int64_t, std::shared_ptr<CTaskItem>> listed;
    for (const auto &task : taskArray)
        listed.emplace(task->nTaskID, task);
    loadData();
    for (size_t row = 0; row < taskArray.size(); ++row) {
        std::shared_ptr<CTaskItem> &task = taskArray[row];
        if (const auto kept = listed.find(task->nTaskID); kept != listed.end()) {
            kept->second->strTaskURL = task->strTaskURL;
            kept->second->pTaskDateTime = task->pTaskDateTime;
            task = kept->second;
        }
        if (task->isCurrentItem)
            selectedCellIndexPath = int(row);
    }
    updateSelectToggle();
    reloadData();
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
    return {QStringLiteral("RecentTaskView_Delete_One_Key"), QStringLiteral("RecentTaskView_DeleteServer_Info1_Key"),
            kAlertTagRemoveTicked, QStringLiteral("RecentTaskView_DeleteServer_Info2_Key"), kAlertTagNothingTicked,
            kAlertTagRemoveSwiped};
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
    if (removeTasks(ticked))
        closeScreensOf(ticked);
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
    closeScreensOf({*it});
    taskArray.erase(it);
    return row;
}

void CRecentTaskViewController::closeScreensOf(const TaskList &removed)
{
    std::set<int64_t> ids;
    for (const auto &task : removed)
        ids.insert(task->nTaskID);
    const auto showsRemovedTask = [&](const CToolViewController *screen) {
        return screen && screen->taskItem && ids.contains(screen->taskItem->nTaskID);
    };
    // The screens this list opened, the one in the detail area, and those a monitor run reports to.
    std::set<CToolViewController *> screens;
    for (const auto &[type, screen] : toolViewControllers)
        screens.insert(dynamic_cast<CToolViewController *>(screen.get()));
    if (m_navigation)
        screens.insert(dynamic_cast<CToolViewController *>(m_navigation->detailViewController().get()));
    for (const auto &agent : CServerMonitor::runningMonitor()->serverAgentArr) {
        if (!agent->task || !ids.contains(agent->task->nTaskID))
            continue;
        if (auto *screen = dynamic_cast<CToolViewController *>(agent->controller))
            screens.insert(screen);
        else
            agent->cancelMonitor();
    }
    for (CToolViewController *screen : screens) {
        if (showsRemovedTask(screen))
            screen->taskRemoved();
    }
}
