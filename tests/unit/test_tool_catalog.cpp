#include "screens/CDNSLookupViewController.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CServerMonitorViewController.h"
#include "screens/CTraceRouteViewController.h"
#include "screens/CWhoisViewController.h"
#include "screens/ToolCatalog.h"

#include <gtest/gtest.h>
#include <typeinfo>

// Opening a past task must land in that task's own tool, holding that very record.
TEST(ToolCatalog, TaskScreenIsTheTaskToolInItsStoredState)
{
    struct Case
    {
        int32_t taskType;
        const std::type_info &screen;
    };
    const Case cases[] = {
        {TaskTypePing, typeid(CPingViewController)},
        {TaskTypeTraceRoute, typeid(CTraceRouteViewController)},
        {TaskTypeDNSLookup, typeid(CDNSLookupViewController)},
        {TaskTypePortScan, typeid(CPortScanViewController)},
        {TaskTypeWhois, typeid(CWhoisViewController)},
        {TaskTypeServerMonitor, typeid(CServerMonitorViewController)},
    };
    for (const Case &c : cases) {
        auto task = std::make_shared<CTaskItem>();
        task->nTaskType = c.taskType;
        std::shared_ptr<CViewController> screen = ToolCatalog::makeTaskScreen(task);
        ASSERT_TRUE(screen) << c.taskType;
        EXPECT_EQ(typeid(*screen), c.screen) << c.taskType;
        auto *tool = dynamic_cast<CToolViewController *>(screen.get());
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->viewControlType, CToolViewController::StoredTask);
        EXPECT_EQ(tool->taskItem, task);
    }

    for (int32_t type : {int32_t(TaskTypeLanScan), 7, -1}) {
        auto task = std::make_shared<CTaskItem>();
        task->nTaskType = type;
        EXPECT_FALSE(ToolCatalog::makeTaskScreen(task)) << type;
    }
    EXPECT_FALSE(ToolCatalog::makeTaskScreen(nullptr));
}
