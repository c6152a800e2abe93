// The options value and the option fields of the tool descriptors: the stored text reads
// back as it was written, options at their defaults are not stored, remembered options
// come back for the tool's new screens only, and a reopened task brings its own.
#include "core/CDatabaseWrapper.h"
#include "screens/CPingViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/ToolCatalog.h"
#include "support/RecordingPortScanUI.h"
#include "support/RecordingSessionUI.h"
#include "support/TempHome.h"

#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

namespace {

TEST(ToolOptionsValue, StoredTextReadsBackAsWritten)
{
    struct Case
    {
        std::map<QString, QString> values;
        QString stored;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"count", "5"}}, "count=5"},
        {{{"interval", "0.5"}, {"count", "5"}}, "count=5&interval=0.5"},   // in key order
        {{{"preset", "well-known"}, {"timeout", "0.1"}}, "preset=well-known&timeout=0.1"},
        {{{"odd key", "a&b=c"}}, "odd%20key=a%26b%3Dc"},
    };
    for (const Case &c : cases) {
        CToolOptions options;
        for (const auto &[key, value] : c.values)
            options.set(key, value);
        EXPECT_EQ(options.storageText(), c.stored);
        EXPECT_EQ(CToolOptions::fromStorageText(c.stored), options) << c.stored.toStdString();
    }
    EXPECT_TRUE(CToolOptions::fromStorageText("&&=").isEmpty());
}

// Defaults, unknown keys and refused values (a row edited by hand, a value remembered
// by another build) are not kept.
TEST(ToolOptionFields, OnlyAcceptedValuesOtherThanTheDefaultsAreKept)
{
    CToolOptions given;
    given.set("count", "4");
    given.set("interval", "1.0");   // the default, written another way
    given.set("size", "56");
    given.set("timeout", "3");
    given.set("max-hops", "9");     // not a ping option
    given.set("wait", "x");
    CToolOptions refused = given;
    refused.set("count", "-5");
    refused.set("timeout", "nan");
    CToolOptions kept;
    kept.set("count", "4");
    kept.set("timeout", "3");
    EXPECT_EQ(ToolOptionField::normalised(ToolCatalog::optionFields(TaskTypePing), given), kept);
    EXPECT_TRUE(ToolOptionField::normalised(ToolCatalog::optionFields(TaskTypePing), refused).isEmpty());
}

TEST(ToolOptionFields, EveryToolWithOptionsHasLabelsAndHelp)
{
    for (const ToolDescriptor &tool : ToolCatalog::tools()) {
        for (const ToolOptionField &field : tool.options) {
            EXPECT_TRUE(QByteArray(field.labelKey).startsWith("Options_")) << field.key;
            EXPECT_NE(QByteArray(field.meaning), "") << field.key;
            if (field.kind != ToolOptionField::Choice && *field.defaultText)
                EXPECT_EQ(field.check(QLatin1String(field.defaultText)), "") << tool.name << " " << field.key;
        }
    }
}

class ToolOptionScreens : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(CDatabaseWrapper::initAppVersion());
    }
    std::shared_ptr<CPingViewController> loadedScreen(std::shared_ptr<CTaskItem> task = nullptr)
    {
        auto screen = std::make_shared<CPingViewController>();
        screen->setUI(&ui);
        if (task) {
            screen->setViewControlType(CToolViewController::StoredTask);
            screen->setTaskItem(std::move(task));
        }
        screen->viewDidLoad();
        screen->takeRememberedOptions();   // as the app's screens do
        return screen;
    }
    RecordingSessionUI ui;
};

TEST_F(ToolOptionScreens, ChosenOptionsAreRememberedForNewScreensNotForStoredTasks)
{
    auto first = loadedScreen();
    EXPECT_TRUE(first->runOptions().isEmpty());
    EXPECT_EQ(first->chooseOption("count", " 7 "), "");
    // Below the smallest interval for anyone; root's own is lower than a user's.
    const QString refusal = ::geteuid() == 0 ? "--interval 0.005 is below the smallest value, 0.01 s"
                                             : "--interval 0.005 is below the smallest value, 0.2 s (0.01 s for root)";
    EXPECT_EQ(first->chooseOption("interval", "0.005"), refusal);
    EXPECT_EQ(first->runOptions().value("count"), "7");
    EXPECT_FALSE(first->runOptions().has("interval"));   // a refused value is not taken

    // A new screen of the tool starts with them.
    EXPECT_EQ(loadedScreen()->runOptions().value("count"), "7");
    // Cleared, they are gone for the next screen too.
    EXPECT_EQ(first->chooseOption("count", ""), "");
    EXPECT_TRUE(loadedScreen()->runOptions().isEmpty());

    // A stored task opens with its own options, whatever is remembered.
    EXPECT_EQ(first->chooseOption("size", "100"), "");
    auto task = std::make_shared<CTaskItem>();
    task->toolOptions.set("count", "2");
    EXPECT_EQ(loadedScreen(task)->runOptions(), task->toolOptions);
    // Of its options, one it could not run with is left out.
    task->toolOptions.set("size", "-1");
    EXPECT_EQ(loadedScreen(task)->runOptions().storageText(), "count=2");
}

TEST(PortScanEstimate, RoundsUpToTheUnitItIsTold)
{
    const std::pair<double, const char *> cases[] = {
        {0.2, "1 s"}, {59.0, "59 s"}, {59.5, "1 min"}, {61, "2 min"}, {3599, "60 min"}, {3600, "1 h 0 min"},
        {3661, "1 h 2 min"}, {7200, "2 h 0 min"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(CPortScanViewController::estimateText(seconds), text) << seconds;
}

// While the ports are walked the screen tells how many of all are done and about how long
// the rest takes; the last count, at the end, tells no time left.
TEST_F(ToolOptionScreens, PortScanTellsPortsOfAllAndTheTimeLeft)
{
    CPortScanViewController scan;
    RecordingPortScanUI ports;
    scan.setUI(&ui);
    scan.setPortScanUI(&ports);
    scan.viewDidLoad();
    QStringList shown;
    ports.onCurrentPort = [&](const QString &) { shown << ports.openPorts; };
    ui.host = "127.0.0.1";
    ports.ports = "1-30";
    scan.doneButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.isScanning(); }, 20000));

    static const QRegularExpression kRunning(R"(^Open ports: 0 \((\d+) of 30 ports scanned\) about \d+ s left$)");
    const QStringList withEstimate = shown.filter(kRunning);
    EXPECT_GE(withEstimate.size(), 25) << shown.join('\n').toStdString();
    EXPECT_EQ(ports.openPorts, "Open ports: 0 (30 of 30 ports scanned)");
}

} // namespace
