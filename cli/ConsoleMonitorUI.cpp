#include "ConsoleMonitorUI.h"

#include "CliUsage.h"
#include "JsonLines.h"
#include "screens/CServerMonitorViewController.h"

#include <QCommandLineParser>
#include <array>

void ConsoleMonitorUI::presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &settings)
{
    m_settings = settings;
    settings->setFormUI(&view);
    settings->viewDidLoad();
}

namespace {

struct NumberOption
{
    const QCommandLineOption *option;
    CSMonitorSettingFormUI::Field field;
    uint64_t minimum;
};

std::array<NumberOption, 2> numberOptions(const MonitorOptions &options)
{
    return {NumberOption{&options.interval, CSMonitorSettingFormUI::Field::Interval,
                         CSMonitorSettingViewController::kMinimumInterval},
            NumberOption{&options.timeout, CSMonitorSettingFormUI::Field::Timeout,
                         CSMonitorSettingViewController::kMinimumTimeout}};
}

} // namespace

bool acceptsMonitorOptions(const QCommandLineParser &parser, const MonitorOptions &options)
{
    for (const NumberOption &number : numberOptions(options)) {
        const QString value = parser.value(*number.option);
        if (CSMonitorSettingViewController::isAcceptableFieldText(value))
            continue;
        JsonLines::printProblem(QStringLiteral("--%1 \"%2\" is not a whole number of seconds from %3 to 99999")
                                    .arg(number.option->names().constFirst(), value)
                                    .arg(number.minimum));
        CliUsage::badCall(QStringLiteral("monitor"));
        return false;
    }
    return true;
}

MonitorSettings monitorSettings(const QCommandLineParser &parser, const MonitorOptions &options)
{
    MonitorSettings settings;
    if (parser.isSet(options.interval))
        settings.interval = parser.value(options.interval);
    if (parser.isSet(options.timeout))
        settings.timeout = parser.value(options.timeout);
    if (parser.isSet(options.expectCurrent))
        settings.expect = MonitorSettings::Expect::CurrentContent;
    return settings;
}

int chooseMonitorSettings(CServerMonitorViewController &tool, ConsoleMonitorUI &ui, const MonitorSettings &chosen)
{
    tool.settingsBtnClicked();
    const auto settings = ui.settings();
    if (!settings)
        return 2;   // no address, or none that can be monitored: its alert said so
    for (const auto &[field, text] : {std::pair{CSMonitorSettingFormUI::Field::Interval, chosen.interval},
                                      std::pair{CSMonitorSettingFormUI::Field::Timeout, chosen.timeout}}) {
        if (text)
            ui.view.setFieldText(field, *text);
    }
    switch (chosen.expect) {
    case MonitorSettings::Expect::AnyAnswer:
        break;
    case MonitorSettings::Expect::CurrentContent:
        settings->switchBtnTouchUpInside(CSMonitorSettingViewController::CurrentContent);
        ui.view.waitWhileBusy();
        if (ui.view.choice() != CSMonitorSettingViewController::CurrentContent)
            return 1;   // the fetch failed: its alert said so
        break;
    case MonitorSettings::Expect::GivenContent:
        settings->switchSelectBtn(CSMonitorSettingViewController::CurrentContent);
        settings->receivedString = chosen.expected;
        break;
    }
    settings->doneBtnClicked();
    return ui.view.closed() ? 0 : 2;   // a number too small: its alert said which
}
