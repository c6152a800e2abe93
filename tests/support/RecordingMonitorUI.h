#pragma once

#include "platform/ui/CServerMonitorUI.h"
#include "platform/ui/CSMonitorSettingUI.h"
#include "screens/CSMonitorSettingViewController.h"

// The monitor settings screen's view role, recording what the logic asked of it, and the
// monitor screen's role that presents it.
struct RecordingSettingsUI : CSMonitorSettingUI
{
    QString fieldText(Field field) const override { return field == Field::Interval ? interval : timeout; }
    void setFieldText(Field field, const QString &text) override
    {
        (field == Field::Interval ? interval : timeout) = text;
    }
    void focusField(Field field) override { focused = field == Field::Interval ? "interval" : "timeout"; }
    void endEditing() override {}
    void showSelectedChoice(int index) override { choice = index; }
    void setContentText(const QString &text) override { content = text; }
    void setContentVisible(bool visible) override { contentVisible = visible; }
    void setBusy(bool value) override { busy = value; }
    bool isBusy() const override { return busy; }
    void closeSettings() override { closed = true; }

    QString interval, timeout, content, focused;
    int choice = -1;
    bool contentVisible = false, busy = false, closed = false;
};

struct RecordingMonitorUI : CServerMonitorUI
{
    void presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &shown) override
    {
        settingsUI = RecordingSettingsUI();
        settings = shown;
        shown->setUI(&settingsUI);
        shown->viewDidLoad();
    }
    std::weak_ptr<CSMonitorSettingViewController> settings;
    RecordingSettingsUI settingsUI;
};
