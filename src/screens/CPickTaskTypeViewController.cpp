#include "CPickTaskTypeViewController.h"

#include "CServerEditView.h"
#include "Common/LocalizedStrings.h"
#include "CToolViewController.h"
#include "ToolCatalog.h"
#include "platform/CNotificationCenter.h"
#include "platform/ui/CNavigationUI.h"
#include "platform/ui/CPickTaskTypeUI.h"

namespace {

// The host tools in menu order; their titles and icons are the menu's.
const ToolDescriptor *toolOfRow(int row)
{
    const auto tools = ToolCatalog::tools();
    return row >= 0 && size_t(row) < tools.size() ? &tools[size_t(row)] : nullptr;
}

} // namespace

CPickTaskTypeViewController::CPickTaskTypeViewController()
{
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        auto item = std::make_shared<CBaseItem>();
        item->itemTitle = LocalizedStrings::text(QString::fromLatin1(tool.titleKey));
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
    const ToolDescriptor *tool = toolOfRow(row);
    return tool ? tool->taskType : 0;
}

QString CPickTaskTypeViewController::iconOfRow(int row)
{
    const ToolDescriptor *tool = toolOfRow(row);
    return tool ? QString::fromLatin1(tool->icon) : QString();
}

int CPickTaskTypeViewController::rowOfTaskType(int32_t taskType)
{
    const ToolDescriptor *tool = ToolCatalog::toolOfTask(taskType);
    return tool ? int(tool - ToolCatalog::tools().data()) : -1;
}

void CPickTaskTypeViewController::reloadData()
{
    if (m_ui)
        m_ui->reloadData();
}

std::shared_ptr<CTaskItem> CPickTaskTypeViewController::prepareTask(int row) const
{
    const ToolDescriptor *tool = toolOfRow(row);
    return tool && serverItem ? tool->prepareTask(*serverItem) : nullptr;
}

void CPickTaskTypeViewController::didSelectRowAtIndex(int row)
{
    for (const auto &item : featureArray)
        item->isCurrentItem = false;
    const ToolDescriptor *tool = toolOfRow(row);
    if (viewType != 1 || !tool) {
        reloadData();
        return;
    }
    featureArray[size_t(row)]->isCurrentItem = true;
    std::shared_ptr<CViewController> screen = serverItem ? ToolCatalog::makeServerScreen(*tool, *serverItem) : nullptr;
    if (screen) {
        toolViewControllers[tool->taskType] = screen;
        if (m_navigation)
            m_navigation->showToolScreen(screen);
    }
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
