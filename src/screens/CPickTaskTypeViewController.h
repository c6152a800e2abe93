#pragma once

#include "core/CBaseItem.h"
#include "core/CServerItem.h"
#include "core/CTaskItem.h"
#include "platform/ui/CViewController.h"

#include <QMetaObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class CNavigationUI;
class CPickTaskTypeUI;
class CServerEditView;

// The six host tools for one saved server: a chosen tool gets a task prepared for the
// server and opens on it in its stored-task state, so that it runs at once. The edit
// button opens the server's edit panel; a save there retitles the picker.
class CPickTaskTypeViewController : public CViewController
{
public:
    static constexpr int kRowHeight = 50;

    // initViewController: the six rows, viewType 0, listening for server edits.
    CPickTaskTypeViewController();
    ~CPickTaskTypeViewController() override;

    QString screenName() const override { return QStringLiteral("ToolPickerView"); }
    void setUI(CPickTaskTypeUI *ui, CNavigationUI *navigation);
    void setServerItem(std::shared_ptr<CServerItem> server) { serverItem = std::move(server); }
    void setViewType(int32_t type) { viewType = type; }
    void setTitle(const QString &title);
    QString title() const { return m_title; }

    static int32_t taskTypeOfRow(int row);
    static QString iconOfRow(int row);
    // The row of a tool by task type; -1 for none.
    static int rowOfTaskType(int32_t taskType);

    void didSelectRowAtIndex(int row);
    void editButtonClick();
    // Tablet: the detail area empties too.
    void backButtonClick();

    // The task a row prepares for the server: stored for every tool but the port scan;
    // the monitor's stops every running monitor first. nullptr for no such row.
    std::shared_ptr<CTaskItem> prepareTask(int row) const;

    std::shared_ptr<CServerItem> serverItem;
    int32_t viewType = 0;
    std::vector<std::shared_ptr<CBaseItem>> featureArray;
    // The screen last opened for each tool, by task type.
    std::map<int32_t, std::shared_ptr<CViewController>> toolViewControllers;
    std::shared_ptr<CServerEditView> serverEditView;

private:
    void reloadData();

    CPickTaskTypeUI *m_ui = nullptr;
    CNavigationUI *m_navigation = nullptr;
    QString m_title;
    QMetaObject::Connection m_serverChanged;
};
