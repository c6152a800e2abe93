// The server monitor screen and its settings screen with the real agent against a
// loopback HTTP server: the address rule, the settings checks, the current content and
// its digest, a run with its task, log and entries, Close after which the screen still
// records (banners for changes), a screen reattaching to the running agent, reopened and
// picker-stored tasks.
#include "Common/LocalizedStrings.h"
#include "Common/TextCoding.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "platform/CBanner.h"
#include "screens/CServerMonitorViewController.h"
#include "support/HttpFixture.h"
#include "support/RecordingBanner.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingMonitorUI.h"
#include "support/RecordingSessionUI.h"
#include "support/TempHome.h"

#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QString text(const char *key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// One monitor screen with its recording views.
struct MonitorScreen
{
    explicit MonitorScreen(int type = CToolViewController::NewRun, std::shared_ptr<CTaskItem> task = nullptr)
    {
        screen.setViewControlType(type);
        if (task)
            screen.setTaskItem(std::move(task));
        screen.setUI(&ui);
        screen.setMonitorUI(&monitorUI);
        screen.viewDidLoad();
        // A second of interval and timeout lasts 50 ms here.
        screen.serverMonitorAgent->secondLength = 50ms;
    }
    RecordingSessionUI ui;
    RecordingMonitorUI monitorUI;
    CServerMonitorViewController screen;
};

class MonitorScreenTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        CDatabaseWrapper::initAppVersion("1", "1");
        CAlertView::setPresenter(&alerts);
        CBanner::setPresenter(&banner);
        ASSERT_TRUE(server.listening());
    }
    void TearDown() override
    {
        CServerMonitor::runningMonitor()->removeAllMonitor();
        CBanner::setPresenter(nullptr);
        CAlertView::setPresenter(nullptr);
        TempHomeTest::TearDown();
    }
    // Opens the settings over the screen, sets the two fields and presses Done.
    static void chooseSettings(MonitorScreen &m, const QString &interval, const QString &timeout)
    {
        m.screen.settingsBtnClicked();
        auto settings = m.monitorUI.settings.lock();
        ASSERT_TRUE(settings);
        m.monitorUI.settingsUI.interval = interval;
        m.monitorUI.settingsUI.timeout = timeout;
        settings->doneBtnClicked();
    }
    static bool hasEntries(const MonitorScreen &m, const QString &message, int count)
    {
        return waitFor([&] { return m.ui.transcript.count(message) >= count; });
    }

    HttpFixture server;
    RecordingAlerts alerts;
    RecordingBanner banner;
};

TEST_F(MonitorScreenTest, AddressRuleAndFieldText)
{
    const std::pair<const char *, const char *> addresses[] = {
        {"192.0.2.10", "http://192.0.2.10"},
        {"https://example.test/a", "https://example.test/a"},
        {"http://example.test", "http://example.test"},
        {"HTTP://example.test", "http://HTTP://example.test"},
        {"httpbin.test", "http://httpbin.test"},   // a host name that begins with "http"
    };
    for (const auto &[host, url] : addresses)
        EXPECT_EQ(CServerMonitorViewController::monitoredURL(host), QUrl(url)) << host;

    const std::pair<const char *, bool> fields[] = {
        {"", true}, {"30", true}, {"99999", true}, {"100000", false}, {"3a", false}, {"-5", false},
        {" 30", false}, {"\xd9\xa3", false},   // an Arabic-Indic digit
    };
    for (const auto &[field, ok] : fields)
        EXPECT_EQ(CSMonitorSettingViewController::isAcceptableFieldText(QString::fromUtf8(field)), ok) << field;
}

TEST_F(MonitorScreenTest, SettingsChecksAsATable)
{
    struct Case { const char *interval, *timeout, *message; };
    const Case cases[] = {
        {"29", "10", "Setting_Monitor_Invalid_Interval_Key"},
        {"", "10", "Setting_Monitor_Invalid_Interval_Key"},
        {"0", "0", "Setting_Monitor_Invalid_Interval_Key"},
        {"30", "4", "Setting_Monitor_Invalid_Timeout_Key"},
        {"30", "", "Setting_Monitor_Invalid_Timeout_Key"},
        {"30", "5", nullptr},
        {"99999", "99999", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.interval) + "/" + c.timeout);
        MonitorScreen m;
        m.ui.host = server.hostText();
        alerts.messages.clear();
        chooseSettings(m, c.interval, c.timeout);
        EXPECT_EQ(m.monitorUI.settingsUI.closed, c.message == nullptr);
        if (c.message) {
            ASSERT_TRUE(waitFor([&] { return !alerts.messages.isEmpty(); }));
            EXPECT_EQ(alerts.messages, QStringList{text(c.message)});
            EXPECT_EQ(m.screen.paramSetting->monitorTimeInterval, CServerMonitorAgent::defaultTimeInterval());
        } else {
            EXPECT_EQ(m.screen.paramSetting->monitorTimeInterval, QString(c.interval).toULongLong());
            EXPECT_EQ(m.screen.paramSetting->monitorTimeout, QString(c.timeout).toULongLong());
            EXPECT_TRUE(waitFor([&] { return !m.screen.monitorSettingViewController; }));
        }
    }
}

TEST_F(MonitorScreenTest, ValidationAlertButtonsReEnterOrUseTheDefault)
{
    MonitorScreen m;
    m.ui.host = server.hostText();
    chooseSettings(m, "29", "4");
    // The recording presenter presses the first button: re-enter the interval.
    ASSERT_TRUE(waitFor([&] { return m.monitorUI.settingsUI.focused == "interval"; }));
    // The second button writes the default into the field in question.
    struct PressSecond : CAlertPresenter
    {
        void presentAlert(CAlertView *alert) override
        {
            QMetaObject::invokeMethod(qApp, [alert] { alert->pressButton(1); }, Qt::QueuedConnection);
        }
        void dismissAlert(CAlertView *) override {}
    } useDefault;
    CAlertView::setPresenter(&useDefault);
    m.monitorUI.settingsUI.interval = "30";
    m.monitorUI.settings.lock()->doneBtnClicked();
    ASSERT_TRUE(waitFor([&] { return m.monitorUI.settingsUI.timeout == "10"; }));
    m.monitorUI.settingsUI.interval = "";
    m.monitorUI.settings.lock()->doneBtnClicked();
    ASSERT_TRUE(waitFor([&] { return m.monitorUI.settingsUI.interval == "60"; }));
    CAlertView::setPresenter(&alerts);
}

TEST_F(MonitorScreenTest, CurrentContentIsFetchedStoredAndKept)
{
    server.setAnswer(200, "state: green");
    MonitorScreen m;
    m.ui.host = server.hostText("/status");
    m.screen.settingsBtnClicked();
    auto settings = m.monitorUI.settings.lock();
    RecordingSettingsUI &view = m.monitorUI.settingsUI;
    EXPECT_EQ(view.interval, "60");
    EXPECT_EQ(view.timeout, "10");
    EXPECT_EQ(view.choice, 0);
    settings->switchBtnTouchUpInside(CSMonitorSettingViewController::CurrentContent);
    EXPECT_TRUE(view.busy);
    settings->doneBtnClicked();   // nothing while the fetch runs
    EXPECT_FALSE(view.closed);
    ASSERT_TRUE(waitFor([&] { return !view.busy; }));
    EXPECT_EQ(view.content, "state: green");
    settings->doneBtnClicked();
    EXPECT_EQ(m.screen.paramSetting->expectType, 1u);
    EXPECT_EQ(m.screen.paramSetting->specificResponseString, "state: green");
    EXPECT_EQ(m.screen.paramSetting->specificStringMD5, TextCoding::md5String("state: green"));
    EXPECT_EQ(m.screen.paramSetting->serverURL, server.url("/status"));

    // Opened again and confirmed untouched: the expected content stays.
    ASSERT_TRUE(waitFor([&] { return !m.screen.monitorSettingViewController; }));
    server.setAnswer(200, "state: red");
    m.screen.settingsBtnClicked();
    EXPECT_EQ(view.choice, 1);
    EXPECT_EQ(view.content, "state: green");
    m.monitorUI.settings.lock()->doneBtnClicked();
    EXPECT_EQ(m.screen.paramSetting->specificResponseString, "state: green");

    // A failed fetch or a body that is no text: the alert, and back to any answer.
    for (const bool hang : {true, false}) {
        ASSERT_TRUE(waitFor([&] { return !m.screen.monitorSettingViewController; }));
        alerts.messages.clear();
        if (hang)
            server.setMode(HttpFixture::Mode::CloseMidBody);
        else
            server.setAnswer(200, QByteArray("\xff\xfe", 2));
        m.screen.settingsBtnClicked();
        auto again = m.monitorUI.settings.lock();
        again->switchBtnTouchUpInside(CSMonitorSettingViewController::CurrentContent);
        ASSERT_TRUE(waitFor([&] { return !view.busy; }));
        EXPECT_EQ(view.choice, 0);
        EXPECT_FALSE(view.contentVisible);
        ASSERT_TRUE(waitFor([&] { return !alerts.messages.isEmpty(); }));
        EXPECT_EQ(alerts.messages, QStringList{text("Setting_Monitor_Alert_Msg_Failed_To_GetData_Key")});
        again->doneBtnClicked();
        EXPECT_EQ(m.screen.paramSetting->expectType, 0u);
        EXPECT_TRUE(m.screen.paramSetting->specificResponseString.isNull());
    }
}

TEST_F(MonitorScreenTest, SettingsNeedAnAddressAndNoRun)
{
    MonitorScreen m;
    m.screen.settingsBtnClicked();
    ASSERT_TRUE(waitFor([&] { return !alerts.messages.isEmpty(); }));
    EXPECT_EQ(alerts.messages, QStringList{text("ServerMonitor_OpenSetting_Empty_Url_Key")});
    EXPECT_TRUE(m.monitorUI.settings.expired());

    m.ui.host = server.hostText();
    m.screen.doneButtonClick();
    m.screen.settingsBtnClicked();
    EXPECT_TRUE(m.monitorUI.settings.expired());
}

// An address that is no http or https URL with a host and a valid port: Start and the
// settings show the invalid-address alert; nothing is stored, fetched or started.
TEST_F(MonitorScreenTest, InvalidAddressIsRefusedWithItsAlert)
{
    const QString port = QString::number(server.url().port());
    const QString addresses[] = {"ftp://127.0.0.1:" + port + "/", "http://", "127.0.0.1:0/", "exa mple.org",
                                 "file:///etc/passwd"};
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        MonitorScreen m;
        m.ui.host = address;
        m.screen.checkAddToServerList = true;
        alerts.messages.clear();
        m.screen.doneButtonClick();
        m.screen.settingsBtnClicked();
        ASSERT_TRUE(waitFor([&] { return alerts.messages.size() == 2; }));
        EXPECT_EQ(alerts.messages, QStringList(2, text("RecentTaskView_HostIP_Error_Key")));
        EXPECT_TRUE(m.monitorUI.settings.expired());
        EXPECT_FALSE(m.screen.serverMonitorAgent->isRunning());
        EXPECT_EQ(m.ui.startStop, text("NavBar_Start_Key"));
    }
    EXPECT_TRUE(CDatabaseWrapper::taskItemList()->empty());
    EXPECT_TRUE(CDataSyncWrapper::getAllServers().isEmpty());
    EXPECT_EQ(server.requests(), 0);
}

// A user name and password in the address are used for the checks, but the task, its log,
// the saved server and the entries' address keep the address without them.
TEST_F(MonitorScreenTest, UserInfoIsKeptOutOfTaskLogAndServer)
{
    MonitorScreen m;
    QString address;
    m.screen.setEventObserver([&](const CToolEvent &event) { address = event.value("url").toString(); });
    m.ui.host = "http://user:secret@" + server.hostText("/x");
    m.screen.checkAddToServerList = true;
    m.screen.doneButtonClick();
    ASSERT_TRUE(hasEntries(m, text("ServerMonitor_Received_Okay_Key"), 1));
    EXPECT_EQ(m.screen.serverMonitorAgent->serverURL.password(), "secret");
    EXPECT_EQ(address, server.url("/x").toString());
    EXPECT_EQ(m.screen.taskItem->strTaskURL, server.url("/x").toString());
    EXPECT_EQ((*CDatabaseWrapper::taskItemList())[0]->strTaskURL, server.url("/x").toString());
    EXPECT_TRUE(CDataSyncWrapper::getAllServers().contains(server.url("/x").toString()));
    EXPECT_FALSE(readFile(m.screen.taskItem->logfilePath()).contains("secret"));

    // A screen opened later shows the running address without them too.
    MonitorScreen later;
    EXPECT_EQ(later.ui.host, server.hostText("/x"));
}

TEST_F(MonitorScreenTest, RunRecordsTaskLogAndEntriesUntilStop)
{
    MonitorScreen m;
    int runEnds = 0;
    m.screen.setRunEndHandler([&] { ++runEnds; });
    m.ui.host = "  " + server.hostText() + "\t";
    chooseSettings(m, "30", "25");
    m.screen.doneButtonClick();
    EXPECT_EQ(m.ui.startStop, text("NavBar_Stop_Key"));
    EXPECT_FALSE(m.ui.hostEnabled);
    const QString okay = text("ServerMonitor_Received_Okay_Key");
    ASSERT_TRUE(hasEntries(m, okay, 2));   // the second 30 × 50 ms after the first ended
    EXPECT_TRUE(QRegularExpression("^\\w{3} \\d\\d, \\d{4} \\d\\d:\\d\\d [AP]M: " + okay + "\n\n")
                    .match(m.ui.transcript).hasMatch())
        << m.ui.transcript.toStdString();

    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->nTaskType, TaskTypeServerMonitor);
    EXPECT_EQ(tasks[0]->strTaskURL, server.hostText());
    EXPECT_EQ(tasks[0]->smCheckInterval, 30u);
    EXPECT_EQ(tasks[0]->smCheckTimeout, 25u);
    EXPECT_EQ(tasks[0]->smResponseType, 0u);
    const QByteArray log = readFile(m.screen.taskItem->logfilePath());
    EXPECT_TRUE(log.startsWith(CTaskItem::logHeaderText() + "\n\n" + text("PingView_Host_IP_Text_Key").toUtf8()
                               + ": " + server.hostText().toUtf8() + "\n"));
    EXPECT_TRUE(log.endsWith(m.ui.transcript.toUtf8()));

    // Leaving the screen or the background does not stop it; Stop does.
    m.screen.applicationDidEnterBackground();
    EXPECT_TRUE(m.screen.serverMonitorAgent->isRunning());
    m.screen.doneButtonClick();
    EXPECT_FALSE(m.screen.serverMonitorAgent->isRunning());
    EXPECT_EQ(m.ui.startStop, text("NavBar_Start_Key"));
    EXPECT_TRUE(m.ui.exportVisible);
    EXPECT_EQ(runEnds, 1);
    EXPECT_EQ(CServerMonitor::runningMonitor()->serverAgentArr.size(), 1u);   // idle, kept

    // Tablet entries are framed with tabs.
    m.ui.tablet = true;
    m.screen.doneButtonClick();
    ASSERT_TRUE(waitFor([&] { return m.ui.transcript.contains("\t" + okay + "\n\n"); }));
    EXPECT_TRUE(m.ui.transcript.startsWith(u'\t'));
}

// Closed, the screen keeps recording every check; only a change of state is a banner.
TEST_F(MonitorScreenTest, ClosedScreenKeepsRecordingAndANewScreenReattaches)
{
    auto first = std::make_unique<MonitorScreen>();
    first->ui.host = server.hostText("/x");
    first->screen.doneButtonClick();
    const QString okay = text("ServerMonitor_Received_Okay_Key");
    ASSERT_TRUE(hasEntries(*first, okay, 1));
    first->screen.backButtonClick();
    EXPECT_TRUE(first->ui.closed);
    auto agent = first->screen.serverMonitorAgent;
    EXPECT_TRUE(agent->isRunning());
    agent->startMonitoring();   // the next check now rather than after the interval
    ASSERT_TRUE(hasEntries(*first, okay, 2));
    server.setMode(HttpFixture::Mode::CloseMidBody);
    agent->startMonitoring();
    ASSERT_TRUE(hasEntries(*first, text("ServerMonitor_Failed_Connect_Key"), 1));
    ASSERT_TRUE(waitFor([&] { return !banner.shown.isEmpty(); }));
    EXPECT_EQ(banner.shown.constFirst(), server.url("/x").toString() + " | " + text("ServerMonitor_Failed_Connect_Key"));
    const std::shared_ptr<CTaskItem> task = first->screen.taskItem;
    EXPECT_TRUE(readFile(task->logfilePath()).endsWith(first->ui.transcript.toUtf8()));
    first.reset();   // the menu lets the screen go
    EXPECT_TRUE(agent->isRunning());

    server.setMode(HttpFixture::Mode::Answer);
    MonitorScreen second;
    EXPECT_EQ(second.screen.serverMonitorAgent, agent);
    EXPECT_EQ(second.ui.host, server.hostText("/x"));
    EXPECT_EQ(second.ui.startStop, text("NavBar_Stop_Key"));
    EXPECT_TRUE(second.ui.indicator);
    EXPECT_EQ(second.screen.taskItem, task);
    EXPECT_EQ(second.ui.transcript.toUtf8(), readFile(task->logfilePath()));   // the run so far
    agent->startMonitoring();
    ASSERT_TRUE(hasEntries(second, text("ServerMonitor_Restored_Key"), 1));
    EXPECT_TRUE(readFile(task->logfilePath()).endsWith(second.ui.transcript.toUtf8()));
    // Good checks are no banners, and the screen on show tells the return itself.
    EXPECT_FALSE(banner.shown.join('\n').contains(okay));
    EXPECT_FALSE(banner.shown.join('\n').contains(text("ServerMonitor_Restored_Key")));
    second.screen.doneButtonClick();
    EXPECT_FALSE(agent->isRunning());
}

TEST_F(MonitorScreenTest, ReopenedTaskShowsItsLogAndRerunsWithItsSettings)
{
    std::shared_ptr<CTaskItem> stored;
    {
        MonitorScreen m;
        m.ui.host = server.hostText();
        chooseSettings(m, "31", "26");
        m.screen.doneButtonClick();
        ASSERT_TRUE(hasEntries(m, text("ServerMonitor_Received_Okay_Key"), 1));
        m.screen.doneButtonClick();
        stored = (*CDatabaseWrapper::taskItemList())[0];
    }
    CServerMonitor::runningMonitor()->removeAllMonitor();   // as the recent task list does
    const QDateTime before = stored->pTaskDateTime;
    MonitorScreen reopened(CToolViewController::StoredTask, stored);
    reopened.screen.viewDidAppear();
    ASSERT_TRUE(waitFor([&] { return !reopened.ui.transcript.isEmpty(); }));
    EXPECT_FALSE(reopened.ui.addToServerVisible);
    EXPECT_EQ(reopened.ui.host, server.hostText());
    EXPECT_FALSE(reopened.screen.serverMonitorAgent->isRunning());
    QTest::qWait(1100);   // the stored date has seconds
    reopened.screen.doneButtonClick();
    EXPECT_EQ(reopened.screen.serverMonitorAgent->monitorTimeInterval, 31u);
    EXPECT_EQ(reopened.screen.serverMonitorAgent->monitorTimeout, 26u);
    const auto tasks = *CDatabaseWrapper::taskItemList();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_GT(tasks[0]->pTaskDateTime, before);

    // A task the tool picker has just stored (defaults, no log) starts on appearing.
    CServerMonitor::runningMonitor()->removeAllMonitor();
    auto picked = std::make_shared<CTaskItem>();
    picked->updateTaskURL(server.hostText());
    picked->nTaskType = TaskTypeServerMonitor;
    picked->smCheckInterval = 60;
    picked->smCheckTimeout = 10;
    ASSERT_TRUE(CDatabaseWrapper::insertTaskItem(*picked));
    MonitorScreen fromPicker(CToolViewController::StoredTask, picked);
    fromPicker.screen.viewDidAppear();
    EXPECT_TRUE(fromPicker.screen.serverMonitorAgent->isRunning());
    ASSERT_TRUE(hasEntries(fromPicker, text("ServerMonitor_Received_Okay_Key"), 1));
}

} // namespace
