#include "ConsoleMonitorUI.h"

#include "CliUsage.h"
#include "JsonLines.h"
#include "screens/CServerMonitorViewController.h"

#include <QCommandLineParser>
#include <array>

void ConsoleMonitorUI::presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &settings)
{
    m_settings = settings;
    settings->setUI(&view);
    settings->viewDidLoad();
}

namespace {

struct NumberOption
{
    const QCommandLineOption *option;
    CSMonitorSettingUI::Field field;
    uint64_t minimum;
};

std::array<NumberOption, 2> numberOptions(const MonitorOptions &options)
{
    return {NumberOption{&options.interval, CSMonitorSettingUI::Field::Interval,
                         CSMonitorSettingViewController::kMinimumInterval},
            NumberOption{&options.timeout, CSMonitorSettingUI::Field::Timeout,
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

int chooseMonitorSettings(CServerMonitorViewController &tool, ConsoleMonitorUI &ui, const QCommandLineParser &parser,
                          const MonitorOptions &options)
{
    tool.settingsBtnClicked();
    const auto settings = ui.settings();
    if (!settings)
        return 2;   // no address, or none that can be monitored: its alert said so
    for (const NumberOption &number : numberOptions(options)) {
        if (parser.isSet(*number.option))
            ui.view.setFieldText(number.field, parser.value(*number.option));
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

