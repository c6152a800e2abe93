#pragma once

#include "CTickedListViewController.h"
#include "core/CDatabaseWrapper.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>

// The stored tasks, newest first. A task opens again in its tool's screen, which shows
// its log (or runs it at once when it has none); ticked tasks go together, a swiped one
// on its own, each with its log folder.
class CRecentTaskViewController : public CTickedListViewController
{
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kAlertTagRemoveTicked = 2012090504;
    static constexpr int kAlertTagNothingTicked = 2012090506;
    static constexpr int kAlertTagRemoveSwiped = 2013120502;

    CRecentTaskViewController();
    ~CRecentTaskViewController() override;

    QString screenName() const override { return QStringLiteral("RecentTaskView"); }
    void viewDidAppear() override;
    void viewWillDisappear() override;

    QString title() const override;
    QString emptyRowText() const override;
    int itemCount() const override { return int(taskArray.size()); }
    int rowHeight() const override { return kRowHeight; }
    TickedRow rowAt(int row) const override;
    void didSelectRowAtIndex(int row) override;

    // Every stored task, newest first; false (and no task) when the history cannot be read.
    bool loadData();
    // The tool screen of a task in its stored-task state; a monitor task first stops every
    // running monitor. nullptr for a type without a tool screen.
    static std::shared_ptr<CViewController> taskScreen(std::shared_ptr<CTaskItem> task);
    // Deletes the tasks' rows in one write, then the log folders of the rows deleted: a
    // failed write or a kill between the two leaves every listed task with its log.
    static bool removeTasks(const TaskList &tasks);

    TaskList taskArray;
    std::optional<int> selectedCellIndexPath;
    // The screen last opened for each task type, held until the next opening replaces it.
    std::map<int32_t, std::shared_ptr<CViewController>> toolViewControllers;

protected:
    RemovalAlerts removalAlerts() const override;
    CBaseItem *itemAt(int row) const override { return taskArray[size_t(row)].get(); }
    std::any itemObject(int row) const override { return taskArray[size_t(row)]; }
    void removeData() override;
    int removeItemObject(const std::any &item) override;

private:
    // The tasks were stored or saved again elsewhere (a run, a rerun): read them again,
    // keeping the ticks and the highlight with their tasks.
    void taskListChanged();
    // The screens that show or run removed tasks let them go.
    void closeScreensOf(const TaskList &removed);

    // Hears the task store's changes while the list lives.
    std::unique_ptr<QObject> m_storeObserver;
    // The list is in view: only then does a change of the store read it again.
    bool m_inView = false;
};
