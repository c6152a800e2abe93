#include "ScreenCatalog.h"

#include "CDNSLookupViewController.h"
#include "CLanScanViewController.h"
#include "CPingViewController.h"
#include "CPortScanViewController.h"
#include "CRecentTaskViewController.h"
#include "CServerListViewController.h"
#include "CServerMonitorViewController.h"
#include "CToolViewController.h"
#include "CTraceRouteViewController.h"
#include "CWhoisViewController.h"
#include "core/CRootViewController.h"

namespace ScreenCatalog {

namespace {

template <typename Screen>
std::shared_ptr<CViewController> make()
{
    return std::make_shared<Screen>();
}

struct Entry
{
    uint64_t featureType;
    std::shared_ptr<CViewController> (*make)();
};

// The menu asks which rows have a screen each time it draws them, so that answer comes
// from this table rather than from making a screen.
constexpr Entry kScreens[] = {
    {FeatureTypePing, make<CPingViewController>},
    {FeatureTypeTraceRoute, make<CTraceRouteViewController>},
    {FeatureTypeDNSLookup, make<CDNSLookupViewController>},
    {FeatureTypePortScan, make<CPortScanViewController>},
    {FeatureTypeWhois, make<CWhoisViewController>},
    {FeatureTypeServerMonitor, make<CServerMonitorViewController>},
    // The LAN row may open nothing (an alert instead) or the list of networks.
    {FeatureTypeLanScan, CLanScanViewController::lanEntryScreen},
    {FeatureTypeServerList, make<CServerListViewController>},
    {FeatureTypeRecentTask, make<CRecentTaskViewController>},
};

const Entry *entryFor(uint64_t featureType)
{
    for (const Entry &entry : kScreens) {
        if (entry.featureType == featureType)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<CViewController> makeScreen(uint64_t featureType)
{
    const Entry *entry = entryFor(featureType);
    return entry ? entry->make() : nullptr;
}

bool hasScreen(uint64_t featureType)
{
    return entryFor(featureType) != nullptr;
}

uint64_t featureOfTask(int32_t taskType)
{
    switch (taskType) {
    case TaskTypePing: return FeatureTypePing;
    case TaskTypeTraceRoute: return FeatureTypeTraceRoute;
    case TaskTypeDNSLookup: return FeatureTypeDNSLookup;
    case TaskTypePortScan: return FeatureTypePortScan;
    case TaskTypeWhois: return FeatureTypeWhois;
    case TaskTypeServerMonitor: return FeatureTypeServerMonitor;
    default: return 0;
    }
}

std::shared_ptr<CViewController> makeTaskScreen(std::shared_ptr<CTaskItem> task)
{
    if (!task)
        return nullptr;
    std::shared_ptr<CViewController> screen = makeScreen(featureOfTask(task->nTaskType));
    auto *tool = dynamic_cast<CToolViewController *>(screen.get());
    if (!tool)
        return nullptr;
    tool->setViewControlType(CToolViewController::StoredTask);
    tool->setTaskItem(std::move(task));
    return screen;
}

} // namespace ScreenCatalog
