#pragma once

#include "platform/ui/CServerMonitorUI.h"
#include "platform/ui/CSMonitorSettingFormUI.h"

#include <QCommandLineOption>
#include <QEventLoop>
#include <memory>
#include <optional>

class CServerMonitorViewController;
class CSMonitorSettingViewController;
class QCommandLineParser;

// The settings screen on a terminal: the fields hold what the options say, and the
// busy indicator is the fetch of the current content.
class ConsoleSettingsUI : public CSMonitorSettingFormUI
{
public:
    QString fieldText(Field field) const override { return field == Field::Interval ? m_interval : m_timeout; }
    void setFieldText(Field field, const QString &text) override
    {
        (field == Field::Interval ? m_interval : m_timeout) = text;
    }
    void showSelectedChoice(int index) override { m_choice = index; }
    void setBusy(bool busy) override
    {
        m_busy = busy;
        if (!busy)
            m_fetch.quit();
    }
    bool isBusy() const override { return m_busy; }
    void closeSettings() override { m_closed = true; }

    int choice() const { return m_choice; }
    bool closed() const { return m_closed; }
    void waitWhileBusy()
    {
        if (m_busy)
            m_fetch.exec();
    }

private:
    QString m_interval, m_timeout;
    int m_choice = 0;
    bool m_busy = false;
    bool m_closed = false;
    QEventLoop m_fetch;
};

// The monitor screen's settings screen, shown on the terminal as it is chosen.
class ConsoleMonitorUI : public CServerMonitorUI
{
public:
    void presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &settings) override;
    std::shared_ptr<CSMonitorSettingViewController> settings() const { return m_settings.lock(); }

    ConsoleSettingsUI view;

private:
    std::weak_ptr<CSMonitorSettingViewController> m_settings;
};

struct MonitorOptions
{
    QCommandLineOption interval{QStringLiteral("interval"), QString(), QStringLiteral("S")};
    QCommandLineOption timeout{QStringLiteral("timeout"), QString(), QStringLiteral("S")};
    QCommandLineOption expectCurrent{QStringLiteral("expect-current")};
};

// The settings of one monitored address, as they are typed into the settings screen.
struct MonitorSettings
{
    enum class Expect { AnyAnswer, CurrentContent, GivenContent };

    std::optional<QString> interval, timeout;   // the fields' texts; none keeps the default
    Expect expect = Expect::AnyAnswer;
    QString expected;            // the content of GivenContent

    bool isDefault() const { return !interval && !timeout && expect == Expect::AnyAnswer; }
    bool operator==(const MonitorSettings &) const = default;
};

// The settings the options give.
MonitorSettings monitorSettings(const QCommandLineParser &parser, const MonitorOptions &options);

// Whether the number options can be typed into the settings screen's fields (whole
// seconds, up to 99999); false after saying which value is wrong and what it may be. A
// number too small is left to the settings screen, whose alert says so.
bool acceptsMonitorOptions(const QCommandLineParser &parser, const MonitorOptions &options);

// Chooses the settings as a person would on the settings screen (given content as if it
// had been fetched): the exit status when they were refused (their alert said why), else 0.
int chooseMonitorSettings(CServerMonitorViewController &tool, ConsoleMonitorUI &ui, const MonitorSettings &chosen);
