// The saved server screens against a real server list file and a real task store: the
// list's order and search, the edit panel's checks and saves, and the tool picker's
// prepared tasks and the screens they open.
#include "Common/LocalizedStrings.h"
#include "core/CDataSyncWrapper.h"
#include "core/CDatabaseWrapper.h"
#include "engines/CServerMonitor.h"
#include "platform/CKeyValueStore.h"
#include "platform/ui/CPickTaskTypeUI.h"
#include "platform/ui/CSearchBarUI.h"
#include "platform/ui/CServerEditUI.h"
#include "platform/ui/CTickedListUI.h"
#include "screens/CPickTaskTypeViewController.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CServerEditView.h"
#include "screens/CServerListViewController.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingNavigation.h"
#include "support/RecordingSessionUI.h"
#include "support/TempHome.h"

#include <QStringList>

namespace {

QString text(const char *key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

CServerItem server(const QString &host, const QString &name, const QString &port = QString(),
                   const QString &whois = QString())
{
    CServerItem item;
    item.updateServerURL(host);
    item.strServerName = name;
    item.strServerPort = port;
    item.checkServerPortType();
    item.strWhoisServer = whois;
    return item;
}

QStringList names(const ServerList &servers)
{
    QStringList out;
    for (const auto &s : servers)
        out << s->strServerName;
    return out;
}

ServerMap mapOf(const QStringList &serverNames)
{
    ServerMap map;
    for (const QString &name : serverNames) {
        const QString host = name.toLower() + QStringLiteral(".example.org");
        map.insert(host, std::make_shared<CServerItem>(server(host, name)));
    }
    return map;
}

struct RecordingEditUI : CServerEditUI
{
    QString nameText() const override { return name; }
    QString hostText() const override { return host; }
    QString portsText() const override { return ports; }
    QString whoisText() const override { return whois; }
    void setFields(const QString &n, const QString &h, const QString &p, const QString &w) override
    {
        name = n, host = h, ports = p, whois = w;
    }
    void showError(const QString &t) override { error = t; }
    void focusNameField() override { focused = "name"; }
    void focusHostField() override { focused = "host"; }
    void focusPortsField() override { focused = "ports"; }
    void closePanel() override { closed = true; }

    QString name, host, ports, whois, error, focused;
    bool closed = false;
};

struct RecordingPickerUI : CPickTaskTypeUI
{
    void reloadData() override { ++reloads; }
    void reloadRow(int) override {}
    void setTitle(const QString &t) override { title = t; }
    void presentServerEditView(const std::shared_ptr<CServerEditView> &p) override { panel = p; }

    int reloads = 0;
    QString title;
    std::shared_ptr<CServerEditView> panel;
};

struct RecordingListUI : CTickedListUI, CSearchBarUI
{
    void reloadData() override { ++reloads; }
    void reloadRow(int) override {}
    void setSelectToggleUnselects(bool u) override { unselects = u; }
    void deleteRow(int row, bool animated) override { deleted << QStringLiteral("%1%2").arg(row).arg(animated ? "a" : ""); }
    void showProgress(const QString &) override {}
    void hideProgress() override {}
    void setCancelVisible(bool visible) override { cancelVisible = visible; }
    void clearText() override { ++clears; }
    void hideKeyboard() override {}

    int reloads = 0, clears = 0;
    bool unselects = false, cancelVisible = false;
    QStringList deleted;
};

class ServerScreensTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_store = std::make_unique<CKeyValueStore>(home() + "/server_list.json");
        CDataSyncWrapper::setStore(m_store.get());
        ASSERT_TRUE(CDatabaseWrapper::initAppVersion("1", "1"));
        CAlertView::setPresenter(&alerts);
    }
    void TearDown() override
    {
        CServerMonitor::runningMonitor()->removeAllMonitor();
        CAlertView::setPresenter(nullptr);
        CDataSyncWrapper::setStore(nullptr);
        TempHomeTest::TearDown();
    }
    static std::vector<std::shared_ptr<CTaskItem>> storedTasks()
    {
        return CDatabaseWrapper::taskItemList().value_or(TaskList());
    }
    // A picker opened for a saved server as the server list opens it.
    std::unique_ptr<CPickTaskTypeViewController> picker(const CServerItem &saved)
    {
        auto made = std::make_unique<CPickTaskTypeViewController>();
        made->setTitle(saved.strServerName);
        made->setServerItem(std::make_shared<CServerItem>(saved));
        made->setViewType(1);
        made->setUI(&pickerUI, &navigation);
        return made;
    }

    // The server list screen as the menu opens it, on the servers named (host: the name
    // in lower case with ".example").
    std::shared_ptr<CServerListViewController> serverList(const QStringList &serverNames)
    {
        for (const QString &name : serverNames)
            EXPECT_TRUE(CDataSyncWrapper::addOneServer(server(name.toLower() + ".example", name)));
        auto list = std::make_shared<CServerListViewController>();
        list->setUI(&listUI, &navigation);
        list->setSearchBarUI(&listUI);
        list->viewDidLoad();
        list->viewDidAppear();
        return list;
    }
    static QStringList shown(const CServerListViewController &list)
    {
        return names(list.serverArray);
    }
    static QStringList ticked(const CServerListViewController &list)
    {
        QStringList out;
        for (const auto &s : list.serverArray) {
            if (s->isSelected)
                out << s->strServerName;
        }
        return out;
    }
    // Does what asks for a confirmation, answers it with the button, and lets the queue
    // move on.
    void confirm(const std::function<void()> &ask, int button)
    {
        alerts.answer = button;
        ask();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    RecordingAlerts alerts;
    RecordingListUI listUI;
    RecordingNavigation navigation;
    RecordingPickerUI pickerUI;
    std::unique_ptr<CKeyValueStore> m_store;
};

} // namespace

TEST(ServerListOrder, ByNameNaturallyAndCaseIgnored)
{
    const struct
    {
        QStringList stored;
        QStringList shown;
    } cases[] = {
        {{"srv10", "srv9", "Alpha"}, {"Alpha", "srv9", "srv10"}},
        {{"b", "A10", "a9", "A", "a2"}, {"A", "a2", "a9", "A10", "b"}},
        {{"host-2", "Host-10", "host-1"}, {"host-1", "host-2", "Host-10"}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(CServerListViewController::sortedServers(mapOf(c.stored), {})), c.shown) << c.stored.join(',').toStdString();
}

TEST(ServerListOrder, SearchMatchesNamesAndHostsCaseIgnored)
{
    const ServerMap servers = mapOf({"Alpha", "srv9", "srv10", "Beta"});
    const struct
    {
        QString search;
        QStringList shown;
    } cases[] = {
        {"ALP", {"Alpha"}},
        {"srv", {"srv9", "srv10"}},
        {"1", {"srv10"}},
        {"example", {"Alpha", "Beta", "srv9", "srv10"}},   // in every host, in no name
        {"BETA.EX", {"Beta"}},
        {"nowhere", {}},
        {"", {"Alpha", "Beta", "srv9", "srv10"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(CServerListViewController::sortedServers(servers, c.search)), c.shown) << c.search.toStdString();
}

TEST_F(ServerScreensTest, EditPanelChecksBeforeItStores)
{
    ASSERT_TRUE(CDataSyncWrapper::addOneServer(server("a.example", "A")));
    const struct
    {
        QString name, host;
        QString error;     // empty: saved
        QString focused;
        QStringList hostsAfter;
    } cases[] = {
        {"", "a.example", text("Server_Name_Required"), "name", {"a.example"}},
        {"B", "", text("Host_Name_Required"), "host", {"a.example"}},
        {"", "", text("Server_Name_Required"), "name", {"a.example"}},
        {"B", " \t", text("Host_Name_Required"), "host", {"a.example"}},
        // Blanks are not trimmed: a single blank is a name.
        {" ", "a.example", "", "name", {"a.example"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "|" + c.host.toStdString());
        auto record = std::make_shared<CServerItem>(server("a.example", "A"));
        CServerEditView panel(record);
        RecordingEditUI ui;
        panel.setUI(&ui);
        EXPECT_EQ(ui.name, "A");
        EXPECT_EQ(ui.host, "a.example");
        ui.name = c.name;
        ui.host = c.host;
        panel.save();
        EXPECT_EQ(ui.error, c.error);
        EXPECT_EQ(ui.focused, c.focused);
        EXPECT_EQ(ui.closed, c.error.isEmpty());
        EXPECT_EQ(CDataSyncWrapper::getAllServers().keys(), c.hostsAfter);
        EXPECT_EQ(record->strServerName, c.error.isEmpty() ? c.name : "A");
    }
    EXPECT_EQ(CDataSyncWrapper::getAllServers().value("a.example")->strServerName, " ");
}

// The list is keyed by host: a new name replaces the entry, a new host moves the server
// with its ports and whois server, and a host that another server has is refused with
// nothing stored. Cancel stores nothing.
TEST_F(ServerScreensTest, EditPanelRenamesInPlaceAndANewHostMovesTheServer)
{
    ASSERT_TRUE(CDataSyncWrapper::addOneServer(server("a.example", "A", "22", "whois.example")));
    ASSERT_TRUE(CDataSyncWrapper::addOneServer(server("c.example", "C", "80")));
    auto record = std::make_shared<CServerItem>(server("a.example", "A", "22", "whois.example"));
    RecordingEditUI ui;

    CServerEditView cancelled(record);
    cancelled.setUI(&ui);
    EXPECT_EQ(ui.ports, "22");
    EXPECT_EQ(ui.whois, "whois.example");
    ui.name = "Cancelled";
    cancelled.cancel();
    EXPECT_TRUE(ui.closed);
    EXPECT_EQ(CDataSyncWrapper::getAllServers().value("a.example")->strServerName, "A");

    CServerEditView rename(record);
    rename.setUI(&ui);
    ui.name = "Renamed";
    rename.save();
    ServerMap stored = CDataSyncWrapper::getAllServers();
    ASSERT_EQ(stored.keys(), (QStringList{"a.example", "c.example"}));
    EXPECT_EQ(stored.value("a.example")->strServerName, "Renamed");
    EXPECT_EQ(stored.value("a.example")->strServerPort, "22");

    ui = {};
    CServerEditView onto(record);
    onto.setUI(&ui);
    ui.host = "c.example";
    onto.save();
    EXPECT_FALSE(ui.closed);
    EXPECT_EQ(ui.error, LocalizedStrings::format("Server_Host_Taken_Key", "c.example"));
    EXPECT_EQ(ui.focused, "host");
    EXPECT_EQ(CDataSyncWrapper::getAllServers().value("c.example")->strServerName, "C");
    EXPECT_EQ(CDataSyncWrapper::getAllServers().value("c.example")->strServerPort, "80");
    EXPECT_EQ(record->strServerURL, "a.example");

    ui = {};
    CServerEditView move(record);
    move.setUI(&ui);
    ui.host = " b.example ";
    move.save();
    EXPECT_TRUE(ui.closed);
    stored = CDataSyncWrapper::getAllServers();
    EXPECT_EQ(stored.keys(), (QStringList{"b.example", "c.example"}));
    EXPECT_EQ(stored.value("b.example")->strServerName, "Renamed");
    EXPECT_EQ(stored.value("b.example")->strServerPort, "22");
    EXPECT_EQ(stored.value("b.example")->strWhoisServer, "whois.example");
    EXPECT_EQ(record->strServerURL, "b.example");
}

TEST_F(ServerScreensTest, RenameInTheEditPanelRetitlesThePicker)
{
    const CServerItem saved = server("a.example", "Old name");
    ASSERT_TRUE(CDataSyncWrapper::addOneServer(saved));
    auto opened = picker(saved);
    EXPECT_EQ(pickerUI.title, "Old name");
    opened->editButtonClick();
    ASSERT_TRUE(pickerUI.panel);
    EXPECT_EQ(pickerUI.panel->serverItem, opened->serverItem);
    RecordingEditUI ui;
    pickerUI.panel->setUI(&ui);
    EXPECT_EQ(ui.focused, "name");
    ui.name = "New name";
    pickerUI.panel->save();
    EXPECT_EQ(pickerUI.title, "New name");
    EXPECT_EQ(opened->title(), "New name");
}

// Each tool row prepares its task as the picker does and opens the tool on it.
TEST_F(ServerScreensTest, PickerPreparesTheTaskOfEachTool)
{
    const struct
    {
        QString port;
        int32_t type;
        bool stored;
        QString taskPort;
    } cases[] = {
        {"", TaskTypePing, true, "0"},
        {"22", TaskTypeTraceRoute, true, "22"},
        {"", TaskTypeDNSLookup, true, "0"},
        {"", TaskTypePortScan, false, "1-65535"},
        {"0", TaskTypePortScan, false, "1-65535"},
        {"80", TaskTypePortScan, false, "80"},
        {"20-25", TaskTypePortScan, false, "20-25"},
        {"", TaskTypeWhois, true, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " port " + c.port.toStdString());
        const size_t before = storedTasks().size();
        auto opened = picker(server("127.0.0.1", "Loopback", c.port, "whois.example"));
        const std::shared_ptr<CTaskItem> task = opened->prepareTask(CPickTaskTypeViewController::rowOfTaskType(c.type));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->strTaskURL, "127.0.0.1");
        EXPECT_EQ(task->nTaskType, c.type);
        EXPECT_EQ(task->strTaskPort, c.taskPort);
        EXPECT_EQ(task->strLogFileName.isEmpty(), true);
        EXPECT_EQ(task->nTaskID != 0, c.stored);
        EXPECT_EQ(storedTasks().size(), before + (c.stored ? 1 : 0));
        if (c.type == TaskTypeWhois) {
            EXPECT_EQ(task->strWhoisServer, "whois.example");
        }
    }
}

TEST_F(ServerScreensTest, PickerMonitorStopsRunningMonitorsAndStoresTheDefaults)
{
    auto agent = std::make_shared<CServerMonitorAgent>();
    agent->serverURL = QUrl("http://127.0.0.1:1/");
    ASSERT_TRUE(CServerMonitor::runningMonitor()->addServerMonitorAgent(agent));
    ASSERT_TRUE(agent->isRunning());

    auto opened = picker(server("http://127.0.0.1:1/", "Web"));
    opened->didSelectRowAtIndex(CPickTaskTypeViewController::rowOfTaskType(TaskTypeServerMonitor));
    EXPECT_FALSE(agent->isRunning());
    const auto tasks = storedTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front()->nTaskType, TaskTypeServerMonitor);
    EXPECT_EQ(tasks.front()->smCheckInterval, CServerMonitorAgent::defaultTimeInterval());
    EXPECT_EQ(tasks.front()->smCheckTimeout, CServerMonitorAgent::defaultTimeout());
    EXPECT_EQ(tasks.front()->smResponseType, 0u);
    ASSERT_EQ(navigation.pushed.size(), 1u);
}

// Ping on a server without a port: the task is stored with port "0", the ping screen
// opens on it (pushed on a phone, in the detail area on a tablet) and pings at once.
TEST_F(ServerScreensTest, PickerOpensPingThatStartsAtOnce)
{
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        navigation = {};
        navigation.tablet = tablet;
        auto opened = picker(server("127.0.0.1", "Loopback"));
        const int row = CPickTaskTypeViewController::rowOfTaskType(TaskTypePing);
        opened->didSelectRowAtIndex(row);
        EXPECT_TRUE(opened->featureArray[size_t(row)]->isCurrentItem);
        const auto &shown = tablet ? navigation.detail : navigation.pushed;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE((tablet ? navigation.pushed : navigation.detail).empty());
        auto ping = std::dynamic_pointer_cast<CPingViewController>(shown.front());
        ASSERT_TRUE(ping);
        EXPECT_EQ(opened->toolViewControllers.at(TaskTypePing), shown.front());
        EXPECT_EQ(ping->taskItem->strTaskPort, "0");
        EXPECT_NE(ping->taskItem->nTaskID, 0);
        EXPECT_EQ(storedTasks().size(), tablet ? 2u : 1u);
        RecordingSessionUI ui;
        ping->setUI(&ui);
        ping->viewDidLoad();
        ping->viewDidAppear();
        EXPECT_EQ(ping->taskItem->nTaskStatus, TaskStatusRunning);
        EXPECT_EQ(ui.host, "127.0.0.1");
        ping->viewWillDisappear();
        EXPECT_EQ(ping->taskItem->nTaskStatus, TaskStatusIdle);
    }
}

// Only a picker opened by the server list (viewType 1) runs anything; a row out of range
// does nothing either.
TEST_F(ServerScreensTest, PickerWithoutViewTypeOneOpensNothing)
{
    auto opened = picker(server("127.0.0.1", "Loopback"));
    opened->setViewType(0);
    opened->didSelectRowAtIndex(0);
    opened->setViewType(1);
    opened->didSelectRowAtIndex(6);
    opened->didSelectRowAtIndex(-1);
    EXPECT_TRUE(navigation.pushed.empty());
    EXPECT_TRUE(storedTasks().empty());
    for (const auto &row : opened->featureArray)
        EXPECT_FALSE(row->isCurrentItem);
    EXPECT_EQ(pickerUI.reloads, 3);
}

TEST_F(ServerScreensTest, EmptyListHasOneRowThatDoesNothing)
{
    auto list = serverList({});
    EXPECT_EQ(list->itemCount(), 0);
    EXPECT_EQ(list->emptyRowText(), text("ServerListView_Cell_Empty_Key"));
    list->didSelectRowAtIndex(0);
    list->cellSelected(0);
    list->commitDeleteAtIndex(0);
    list->didItemClicked(CTickedListViewController::kItemTagSelectToggle);
    EXPECT_TRUE(navigation.pushed.empty());
    EXPECT_FALSE(listUI.unselects);
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// With some ticked, the toggle unticks all; pressed again, it ticks all. Each tick sets
// the toggle from the ticks.
TEST_F(ServerScreensTest, SelectToggleBothWays)
{
    auto list = serverList({"srv10", "srv9", "Alpha"});
    EXPECT_EQ(shown(*list), (QStringList{"Alpha", "srv9", "srv10"}));
    const struct
    {
        int tickRow;   // -1: press the toggle
        QStringList ticked;
        bool unselects;
    } steps[] = {
        {1, {"srv9"}, true},
        {-1, {}, false},
        {-1, {"Alpha", "srv9", "srv10"}, true},
        {0, {"srv9", "srv10"}, true},
        {1, {"srv10"}, true},
        {2, {}, false},
    };
    for (const auto &step : steps) {
        if (step.tickRow < 0)
            list->didItemClicked(CTickedListViewController::kItemTagSelectToggle);
        else
            list->cellSelected(step.tickRow);
        EXPECT_EQ(ticked(*list), step.ticked);
        EXPECT_EQ(listUI.unselects, step.unselects);
    }
}

// Removal while searching: the ticked servers go in one write, the list then shows the
// remaining servers sorted by name and searched, as on every load.
TEST_F(ServerScreensTest, RemovingTickedWhileSearchingKeepsTheListSortedAndSearched)
{
    auto list = serverList({"srv10", "srv9", "Alpha", "zeta", "Beta", "srv2"});
    list->searchBarTextDidBeginEditing();
    EXPECT_TRUE(listUI.cancelVisible);
    list->searchBarTextDidChange("SRV");
    EXPECT_EQ(shown(*list), (QStringList{"srv2", "srv9", "srv10"}));
    confirm([&] { list->didItemClicked(CTickedListViewController::kItemTagRemove); }, 0);
    EXPECT_EQ(alerts.messages.value(0), text("ServerListView_DeleteServer_Info2_Key"));
    list->cellSelected(1);
    const int writes = m_store->writeCount();
    confirm([&] { list->didItemClicked(CTickedListViewController::kItemTagRemove); }, 1);
    EXPECT_EQ(m_store->writeCount(), writes + 1);
    EXPECT_EQ(shown(*list), (QStringList{"srv2", "srv10"}));
    EXPECT_FALSE(listUI.unselects);
    list->searchBarCancelButtonClicked();
    EXPECT_EQ(listUI.clears, 1);
    EXPECT_FALSE(listUI.cancelVisible);
    EXPECT_EQ(list->searchString, "");
    EXPECT_EQ(shown(*list), (QStringList{"Alpha", "Beta", "srv2", "srv10", "zeta"}));
}

// A swipe asks with the server attached; No keeps it, Yes removes that server only, and
// a server gone in the meantime is left alone.
TEST_F(ServerScreensTest, SwipeRemovesTheAttachedServer)
{
    auto list = serverList({"a", "b", "c"});
    confirm([&] { list->commitDeleteAtIndex(1); }, 0);
    EXPECT_EQ(shown(*list), (QStringList{"a", "b", "c"}));
    confirm([&] { list->commitDeleteAtIndex(1); }, 1);
    EXPECT_EQ(shown(*list), (QStringList{"a", "c"}));
    EXPECT_EQ(CDataSyncWrapper::getAllServers().keys(), (QStringList{"a.example", "c.example"}));
    confirm([&] { list->commitDeleteAtIndex(1); }, 1);
    confirm([&] { list->commitDeleteAtIndex(0); }, 1);
    EXPECT_EQ(listUI.deleted, (QStringList{"1a", "1"}));
    EXPECT_TRUE(list->serverArray.empty());

    // Asked for, then removed elsewhere before Yes: nothing more happens.
    auto again = serverList({"d"});
    confirm([&] {
        again->commitDeleteAtIndex(0);
        ASSERT_TRUE(CDataSyncWrapper::removeServers(again->serverArray));
        ASSERT_TRUE(CDataSyncWrapper::addOneServer(server("e.example", "e")));
        again->viewDidAppear();
    }, 1);
    EXPECT_EQ(shown(*again), QStringList{"e"});
    EXPECT_EQ(CDataSyncWrapper::getAllServers().keys(), QStringList{"e.example"});
}

// A row opens the tool picker titled with its server, and flips its own highlight.
TEST_F(ServerScreensTest, RowOpensThePickerForItsServer)
{
    auto list = serverList({"b", "a"});
    list->didSelectRowAtIndex(1);
    ASSERT_EQ(navigation.pushed.size(), 1u);
    EXPECT_EQ(navigation.pushed.front(), list->pickTaskViewController);
    EXPECT_EQ(list->pickTaskViewController->title(), "b");
    EXPECT_EQ(list->pickTaskViewController->serverItem, list->serverArray[1]);
    EXPECT_EQ(list->pickTaskViewController->viewType, 1);
    EXPECT_TRUE(list->serverArray[1]->isCurrentItem);
    list->didSelectRowAtIndex(0);
    EXPECT_TRUE(list->serverArray[0]->isCurrentItem);
    EXPECT_TRUE(list->serverArray[1]->isCurrentItem);
    list->didSelectRowAtIndex(1);
    EXPECT_FALSE(list->serverArray[1]->isCurrentItem);
    // Back in view, the list is read again: no row is highlighted.
    list->viewDidAppear();
    EXPECT_FALSE(list->serverArray[0]->isCurrentItem);
}

// Another process changes the list file: the screen shows it without being reopened.
TEST_F(ServerScreensTest, ListFollowsTheFileChangedByAnotherProcess)
{
    auto list = serverList({"a"});
    const int reloads = listUI.reloads;
    CKeyValueStore otherProcess(m_store->path());
    ASSERT_TRUE(otherProcess.changeDictionary("server_list", [](QVariantMap &servers) {
        servers.insert("b.example", server("b.example", "b").toDictionary());
        return true;
    }));
    ASSERT_TRUE(waitFor([&] { return list->serverArray.size() == 2; }));
    EXPECT_EQ(shown(*list), (QStringList{"a", "b"}));
    EXPECT_GT(listUI.reloads, reloads);
}
