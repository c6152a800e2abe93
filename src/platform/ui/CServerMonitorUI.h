#pragma once

#include <memory>

class CSMonitorSettingViewController;

// The monitor screen's own part beside the tool session's: its settings screen, shown
// over everything (a form sheet on a tablet).
class CServerMonitorUI
{
public:
    virtual ~CServerMonitorUI() = default;
    // Gives the settings screen its view, loads it and shows it.
    virtual void presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &settings) = 0;
};
