#include "CPickTaskTypeViewController.h"

#include "CServerEditView.h"
#include "Common/LocalizedStrings.h"
#include "ScreenCatalog.h"
#include "core/CAlertViewManager.h"
#include "core/CDatabaseWrapper.h"
#include "platform/CNotificationCenter.h"
#include "core/CRootViewController.h"
#include "engines/CServerMonitor.h"
#include "engines/CServerMonitorAgent.h"
#include "platform/ui/CNavigationUI.h"
#include "platform/ui/CPickTaskTypeUI.h"

#include <QDateTime>
#include <array>

namespace {

// The six host tools in menu order; their titles and icons are the menu's.
constexpr std::array<int32_t, 6> kToolRows{TaskTypePing,     TaskTypeTraceRoute, TaskTypeDNSLookup,
                                          TaskTypePortScan, TaskTypeWhois,      TaskTypeServerMonitor};

bool isRow(int row)
{
    return row >= 0 && size_t(row) < kToolRows.size();
}

// A port text that names no port: absent, empty, or the number 0.
bool namesNoPort(const QString &port)
{
    bool isNumber = false;
    const int value = port.trimmed().toInt(&isNumber);
    return port.isEmpty() || (isNumber && value == 0);
}

} // namespace

CPickTaskTypeViewController::CPickTaskTypeViewController()
{
    for (const int32_t taskType : kToolRows) {
        auto item = std::make_shared<CBaseItem>();
        item->itemTitle = LocalizedStrings::text(CRootViewController::titleKeyForFeature(ScreenCatalog::featureOfTask(taskType)));
        featureArray.push_back(item);
    }
    m_serverChanged = QObject::connect(CNotificationCenter::defaultCenter(), &CNotificationCenter::posted,
                                       [this](const QString &name) {
                                           if (name == QLatin1String(CServerEditView::kServerItemChanged) && serverItem)
                                               setTitle(serverItem->strServerName);
                                       });
}

CPickTaskTypeViewController::~CPickTaskTypeViewController()
{
    QObject::disconnect(m_serverChanged);
}

void CPickTaskTypeViewController::setUI(CPickTaskTypeUI *ui, CNavigationUI *navigation)
{
    m_ui = ui;
    m_navigation = navigation;
    if (m_ui)
        m_ui->setTitle(m_title);
}

void CPickTaskTypeViewController::setTitle(const QString &title)
{
    m_title = title;
    if (m_ui)
        m_ui->setTitle(title);
}

int32_t CPickTaskTypeViewController::taskTypeOfRow(int row)
{
    return isRow(row) ? kToolRows[size_t(row)] : 0;
}

QString CPickTaskTypeViewController::iconOfRow(int row)
{
    return CRootViewController::iconForFeature(ScreenCatalog::featureOfTask(taskTypeOfRow(row)));
}

int CPickTaskTypeViewController::rowOfTaskType(int32_t taskType)
{
    for (size_t row = 0; row < kToolRows.size(); ++row) {
        if (kToolRows[row] == taskType)
            return int(row);
    }
    return -1;
}

void CPickTaskTypeViewController::reloadData()
{
    if (m_ui)
        m_ui->reloadData();
}

std::shared_ptr<CTaskItem> CPickTaskTypeViewController::prepareTask(int row) const
{
    if (!isRow(row) || !serverItem)
        return nullptr;
    const int32_t type = kToolRows[size_t(row)];
    const QString &host = serverItem->strServerURL;
    const QString &port = serverItem->strServerPort;
    const QDateTime now = QDateTime::currentDateTime();
    switch (type) {
    case TaskTypePortScan: {
        // Never stored: the screen stores its own task when the scan starts.
        auto task = std::make_shared<CTaskItem>();
        task->updateTaskURL(host);
        task->nTaskType = TaskTypePortScan;
        task->nTaskID = 0;
        task->strTaskPort = namesNoPort(port) ? QStringLiteral("1-65535") : port;
        task->checkTaskPortType();
        return task;
    }
    case TaskTypeServerMonitor: {
        CServerMonitor::runningMonitor()->removeAllMonitor();
        auto task = std::make_shared<CTaskItem>();
        task->updateTaskURL(host);
        task->nTaskType = TaskTypeServerMonitor;
        task->nTaskStatus = TaskStatusIdle;
        task->pTaskDateTime = now;
        task->smCheckInterval = CServerMonitorAgent::defaultTimeInterval();
        task->smCheckTimeout = CServerMonitorAgent::defaultTimeout();
        task->smResponseType = 0;
        return CDatabaseWrapper::insertTaskItem(*task) ? task : nullptr;
    }
    default: {
        auto task = CDatabaseWrapper::insertTaskItemWithURL(host, port, type, TaskStatusIdle, now);
        if (task && type == TaskTypeWhois)
            task->strWhoisServer = serverItem->strWhoisServer;
        return task;
    }
    }
}

void CPickTaskTypeViewController::didSelectRowAtIndex(int row)
{
    for (const auto &item : featureArray)
        item->isCurrentItem = false;
    if (viewType != 1 || !isRow(row)) {
        reloadData();
        return;
    }
    featureArray[size_t(row)]->isCurrentItem = true;
    std::shared_ptr<CTaskItem> task = prepareTask(row);
    if (!task) {
        CAlertViewManager::sharedInstance()->reportFailedSave(CDatabaseWrapper::databasePath());
        reloadData();
        return;
    }
    std::shared_ptr<CViewController> screen = ScreenCatalog::makeTaskScreen(std::move(task));
    toolViewControllers[kToolRows[size_t(row)]] = screen;
    if (m_navigation && screen)
        m_navigation->showToolScreen(screen);
    reloadData();
}

void CPickTaskTypeViewController::editButtonClick()
{
    if (!serverItem)
        return;
    serverEditView = std::make_shared<CServerEditView>(serverItem);
    if (m_ui)
        m_ui->presentServerEditView(serverEditView);
}

void CPickTaskTypeViewController::backButtonClick()
{
    if (!m_navigation)
        return;
    if (m_navigation->isTabletLayout())
        m_navigation->detailViewShowViewController(nullptr);
    m_navigation->popViewController();
}
