#include "MonitorRun.h"

#include "MonitorMetrics.h"

MonitorRun::MonitorRun(bool besideOthers) : tool(std::make_shared<CServerMonitorViewController>())
{
    tool->setMonitorUI(&monitorUI);
    tool->setRunsBesideOthers(besideOthers);
}

QString MonitorRun::shownAddress(const QString &host)
{
    return CServerMonitorAgent::shownURL(
        CServerMonitorViewController::monitoredURL(CToolViewController::trimBlanksAndTabs(host)));
}

void MonitorRun::reportTo(MonitorMetrics &metrics, const QString &host)
{
    metrics.watch(shownAddress(host));
    run.listen([&metrics](const CToolEvent &event) {
        if (event.kind == u"check")
            metrics.record(event);
    });
}

int MonitorRun::start(const QString &host, bool addToServerList, const MonitorSettings &settings)
{
    int refused = 0;
    const auto prepare = [&] {
        refused = settings.isDefault() ? 0 : chooseMonitorSettings(*tool, monitorUI, settings);
        return refused == 0;
    };
    if (run.start(host, addToServerList, prepare))
        return 0;
    return refused ? refused : 2;
}
