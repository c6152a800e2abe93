#include "ConsoleMonitorUI.h"

#include "CliUsage.h"
#include "screens/CServerMonitorViewController.h"

#include <QCommandLineParser>

void ConsoleMonitorUI::presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &settings)
{
    m_settings = settings;
    settings->setUI(&view);
    settings->viewDidLoad();
}

int chooseMonitorSettings(CServerMonitorViewController &tool, ConsoleMonitorUI &ui, const QCommandLineParser &parser,
                          const MonitorOptions &options)
{
    tool.settingsBtnClicked();
    const auto settings = ui.settings();
    if (!settings)
        return 2;   // no address: its alert said so
    for (const auto &[option, field] : {std::pair{&options.interval, CSMonitorSettingUI::Field::Interval},
                                        std::pair{&options.timeout, CSMonitorSettingUI::Field::Timeout}}) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        if (!CSMonitorSettingViewController::isAcceptableFieldText(value))
            return CliUsage::badCall(QStringLiteral("monitor"));
        ui.view.setFieldText(field, value);
    }
    if (parser.isSet(options.expectCurrent)) {
        settings->switchBtnTouchUpInside(CSMonitorSettingViewController::CurrentContent);
        ui.view.waitWhileBusy();
        if (ui.view.choice() != CSMonitorSettingViewController::CurrentContent)
            return 1;   // the fetch failed: its alert said so
    }
    settings->doneBtnClicked();
    return ui.view.closed() ? 0 : 2;   // a number too small: its alert said which
}

