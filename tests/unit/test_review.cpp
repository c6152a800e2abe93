// The start-up service request against a real HTTP server on loopback, the review pacing
// in the real secure store and user defaults, and the prompt at the end of tool runs.
#include "Common/AppPaths.h"
#include "Common/LocalizedStrings.h"
#include "core/CAppDelegate.h"
#include "core/CDatabaseWrapper.h"
#include "core/CInterfaceCaller.h"
#include "core/CReviewPacing.h"
#include "platform/CSecureStore.h"
#include "platform/CUserDefaults.h"
#include "platform/ui/CAppShellUI.h"
#include "platform/ui/CExternalUI.h"
#include "support/EchoTool.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingAlerts.h"
#include "support/RecordingSessionUI.h"
#include "support/TempHome.h"

#include <QElapsedTimer>
#include <QTest>
#include <QFileInfo>
#include <QJsonDocument>
#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

QString stored(const char *key)
{
    return CSecureStore::valueForKey(QLatin1String(key)).value_or(QStringLiteral("<absent>"));
}

void store(const char *key, const std::optional<QString> &value)
{
    if (value)
        CSecureStore::setValue(QLatin1String(key), *value);
}

using ReviewPacingTest = TempHomeTest;

} // namespace

TEST_F(ReviewPacingTest, PromptIsDueByCountFirstTimeSpacingAndVersion)
{
    struct Case
    {
        const char *name;
        qint64 count;
        std::optional<QString> first, each;   // nothing: absent
        QString reviewedVersion;
        bool due;
    };
    const QString now = CReviewPacing::currentVersion();
    const Case cases[] = {
        {"fresh, second run", 2, {}, {}, {}, false},
        {"fresh, third run", 3, {}, {}, {}, true},
        {"spacing 1, fourth run", 4, {}, {}, {}, true},
        {"spacing 1, ninth run", 9, {}, {}, {}, true},
        {"spacing 0, at the first point", 3, "3", "0", {}, true},
        {"spacing 0, after it", 4, "3", "0", {}, false},
        {"spacing 0, long after it", 40, "3", "0", {}, false},
        {"spacing 2, off beat", 6, "3", "2", {}, false},
        {"spacing 2, on beat", 7, "3", "2", {}, true},
        {"first-time 0, count past it", 1, "0", "1", {}, true},
        {"first-time 0, count far past it", 57, "0", "1", {}, true},
        {"numeric text with a tail", 5, "5abc", "1", {}, true},
        {"this version prompted already", 3, {}, {}, now, false},
        {"a new version prompts again", 4, {}, {}, "0.9", true},
        {"first-time far below 0", kMax - 1, "-9223372036854775808", "1", {}, false},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        CSecureStore::removeKey(QLatin1String(CReviewPacing::kFirstTimeKey));
        CSecureStore::removeKey(QLatin1String(CReviewPacing::kEachTimeKey));
        CSecureStore::setValue(QLatin1String(CReviewPacing::kLaunchCountKey), QString::number(entry.count));
        store(CReviewPacing::kFirstTimeKey, entry.first);
        store(CReviewPacing::kEachTimeKey, entry.each);
        CUserDefaults::setValue(QLatin1String(CReviewPacing::kReviewedVersionKey), entry.reviewedVersion);
        EXPECT_EQ(CReviewPacing::shouldAskForReview(), entry.due);
        if (entry.reviewedVersion == now)
            continue;   // answered before any value is read
        // Absent values are stored with their defaults; present ones are left alone.
        EXPECT_EQ(stored(CReviewPacing::kFirstTimeKey), entry.first.value_or("3"));
        EXPECT_EQ(stored(CReviewPacing::kEachTimeKey), entry.each.value_or("1"));
    }
}

TEST_F(ReviewPacingTest, FreshHomePromptsOnTheThirdRunThenNotUntilANewVersion)
{
    int prompts = 0;
    QList<int> promptedRuns;
    for (int run = 1; run <= 6; ++run) {
        if (CReviewPacing::askForReview([&] { ++prompts; }))
            promptedRuns << run;
    }
    EXPECT_EQ(promptedRuns, QList<int>{3});
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(stored(CReviewPacing::kLaunchCountKey), "6");
    EXPECT_EQ(CUserDefaults::value(QLatin1String(CReviewPacing::kReviewedVersionKey)).toString(),
              CReviewPacing::currentVersion());
    // The last prompt was for another version: the next run (spacing 1) prompts.
    CUserDefaults::setValue(QLatin1String(CReviewPacing::kReviewedVersionKey), QStringLiteral("0.9"));
    EXPECT_TRUE(CReviewPacing::askForReview([] {}));
}

TEST_F(ReviewPacingTest, CountRestartsJustBelowTheLargest64BitValue)
{
    CSecureStore::setValue(QLatin1String(CReviewPacing::kLaunchCountKey), QString::number(kMax - 3));
    CReviewPacing::addReviewCount();
    EXPECT_EQ(stored(CReviewPacing::kLaunchCountKey), QString::number(kMax - 2));   // kept whole, not cut to 32 bits
    CReviewPacing::addReviewCount();
    EXPECT_EQ(stored(CReviewPacing::kLaunchCountKey), QString::number(kMax - 1));
    CReviewPacing::addReviewCount();
    EXPECT_EQ(stored(CReviewPacing::kLaunchCountKey), "0");
    CReviewPacing::addReviewCount();
    EXPECT_EQ(stored(CReviewPacing::kLaunchCountKey), "1");
}

TEST_F(ReviewPacingTest, SecureStoreIsOwnerOnlyAndKeepsValuesApartFromSettings)
{
    CReviewPacing::addReviewCount();
    const QFileInfo file(CSecureStore::path());
    ASSERT_TRUE(file.exists());
    // The user, group and other bits: read and write for the owner, nothing for others.
    EXPECT_EQ(file.permissions() & 0x0fff, QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QJsonObject all = QJsonDocument::fromJson(readFile(CSecureStore::path())).object();
    EXPECT_EQ(all.value("keychain_service").toObject().value(CReviewPacing::kLaunchCountKey).toString(), "1");
    EXPECT_FALSE(readFile(AppPaths::settingsFile()).contains("ReviewLaunchCount"));
    EXPECT_TRUE(CSecureStore::removeKey(QLatin1String(CReviewPacing::kLaunchCountKey)));
    EXPECT_FALSE(CSecureStore::valueForKey(QLatin1String(CReviewPacing::kLaunchCountKey)));
}

// Values the answer carries are stored as text; one it lacks keeps the value in force, so
// an error document never ends the prompts for good.
TEST_F(ReviewPacingTest, ServiceValuesAreStoredAsTextAndMissingOnesKeepTheirValue)
{
    struct Case
    {
        const char *answer;
        QString first, each;   // stored afterwards, over "3" and "1" before
    };
    const Case cases[] = {
        {R"({"Review": {"FirstTime": 5, "EachTime": "2"}})", "5", "2"},
        {R"({"Review": {"FirstTime": 0, "EachTime": 0}})", "0", "0"},
        {R"({"Review": {"FirstTime": 7}})", "7", "1"},
        {R"({"Review": {"EachTime": 4}})", "3", "4"},
        {R"({"Review": {"FirstTime": null, "EachTime": [2]}})", "3", "1"},
        {R"({"Review": {}})", "3", "1"},
        {R"({"Review": 9})", "3", "1"},
        {R"({"error": "Service Unavailable"})", "3", "1"},
        {R"({})", "3", "1"},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.answer);
        CSecureStore::setValue(QLatin1String(CReviewPacing::kFirstTimeKey), "3");
        CSecureStore::setValue(QLatin1String(CReviewPacing::kEachTimeKey), "1");
        CReviewPacing::takeServiceValues(QJsonDocument::fromJson(entry.answer).object());
        EXPECT_EQ(stored(CReviewPacing::kFirstTimeKey), entry.first);
        EXPECT_EQ(stored(CReviewPacing::kEachTimeKey), entry.each);
    }
    // Nothing stored before and nothing in the answer: the defaults still apply.
    CSecureStore::removeKey(QLatin1String(CReviewPacing::kFirstTimeKey));
    CSecureStore::removeKey(QLatin1String(CReviewPacing::kEachTimeKey));
    CReviewPacing::takeServiceValues(QJsonObject{{"error", "busy"}});
    EXPECT_EQ(stored(CReviewPacing::kFirstTimeKey), "<absent>");
    CSecureStore::setValue(QLatin1String(CReviewPacing::kLaunchCountKey), "3");
    EXPECT_TRUE(CReviewPacing::shouldAskForReview());
}

namespace {

// Records every answer a request hands its delegate.
struct AnswerRecorder : CInterfaceCallerDelegate
{
    void InterfaceCallerEndWithData(CInterfaceCaller *, const std::optional<QJsonValue> &data) override
    {
        answers.push_back(data);
    }
    std::vector<std::optional<QJsonValue>> answers;
};

class ServiceRequestTest : public TempHomeTest
{
protected:
    // Posts to url and waits for the answer, then a little longer for a second one.
    std::optional<QJsonValue> answerFrom(const QUrl &url, int timeoutMs = CInterfaceCaller::kTimeoutMs)
    {
        AnswerRecorder recorder;
        CInterfaceCaller::post(url, QString(), &recorder, timeoutMs);
        EXPECT_TRUE(waitFor([&] { return !recorder.answers.empty(); }, 10000));
        QTest::qWait(100);
        EXPECT_EQ(recorder.answers.size(), 1u);
        return recorder.answers.empty() ? std::nullopt : recorder.answers.front();
    }
    LoopbackHttpServer server;
};

// A loopback port on which nothing listens.
QUrl closedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/startup").arg(port));
}

} // namespace

TEST_F(ServiceRequestTest, AnswersAreParsedAsJsonFragmentsAllowed)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        int status;
        std::optional<QJsonValue> expected;
    };
    const QJsonObject good{{"Review", QJsonObject{{"FirstTime", 4}, {"EachTime", 2}}}};
    const Case cases[] = {
        {"good", R"({"Review": {"FirstTime": 4, "EachTime": 2}})", 200, good},
        {"missing members", R"({"Other": true})", 200, QJsonObject{{"Other", true}}},
        {"a top-level number", " 42\n", 200, QJsonValue(42)},
        {"not JSON", "<html>busy</html>", 200, std::nullopt},
        {"two values", "1, 2", 200, std::nullopt},
        {"empty", "", 200, std::nullopt},
        {"a server error", R"({"Review": {"FirstTime": 4}})", 500, std::nullopt},
        {"service unavailable", R"({"Review": {"FirstTime": 4, "EachTime": 2}})", 503, std::nullopt},
        {"not found", R"({"error": "no such page"})", 404, std::nullopt},
        {"forbidden", R"({"Review": {"FirstTime": 0, "EachTime": 0}})", 403, std::nullopt},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        server.answerWith(entry.body, entry.status);
        EXPECT_EQ(answerFrom(server.url()), entry.expected);
    }
    // Every request: a POST of nothing as "text/json".
    ASSERT_EQ(server.requests().size(), qsizetype(std::size(cases)));
    const LoopbackHttpServer::Request &request = server.requests().constFirst();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/startup");
    EXPECT_TRUE(request.headers.contains("content-type: text/json")) << request.headers.toStdString();
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(ServiceRequestTest, ABodyGoesAsUtf8)
{
    AnswerRecorder recorder;
    CInterfaceCaller::post(server.url(), QStringLiteral("{\"ä\": 1}"), &recorder);
    ASSERT_TRUE(waitFor([&] { return !recorder.answers.empty(); }));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().constFirst().body, "{\"\xc3\xa4\": 1}");
}

TEST_F(ServiceRequestTest, ServerDownOrSilentGivesNullOnce)
{
    EXPECT_EQ(answerFrom(closedPortUrl()), std::nullopt);
    EXPECT_EQ(answerFrom(QUrl(QStringLiteral("not an address"))), std::nullopt);

    server.beSilent();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(answerFrom(server.url(), 300), std::nullopt);
    EXPECT_GE(clock.elapsed(), 300);   // not before the time-out
    EXPECT_EQ(server.requests().size(), 1);
}

namespace {

// The parts of a window the delegate uses: the store page opener.
struct PageRecorder : CExternalUI
{
    bool openURL(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

struct HeadlessShell : CAppShellUI
{
    bool isTabletLayout() const override { return false; }
    void buildFrame(CRootViewController *) override {}
    void setNavigationBarColor(int, int, int) override {}
    void showWindow() override {}
    CExternalUI *externalUI() override { return &pages; }
    PageRecorder pages;
};

class StartupTest : public ServiceRequestTest
{
protected:
    void SetUp() override
    {
        ServiceRequestTest::SetUp();
        CAlertView::setPresenter(&alerts);
    }
    void TearDown() override
    {
        CAlertView::setPresenter(nullptr);
        ServiceRequestTest::TearDown();
    }
    void launch(CAppShellUI *shell = nullptr)
    {
        delegate.didFinishLaunching(shell, CAppDelegate::NetworkStatus::NotWatched);
    }

    RecordingAlerts alerts;
    CAppDelegate delegate;
};

} // namespace

TEST_F(StartupTest, NoAddressNoRequest)
{
    launch();
    QTest::qWait(200);
    EXPECT_FALSE(server.connected());
    EXPECT_EQ(stored(CReviewPacing::kFirstTimeKey), "<absent>");
}

TEST_F(StartupTest, LaunchAndReturnToTheForegroundFetchThePacing)
{
    ASSERT_EQ(CUserDefaults::changeSetting("links/startup_service_url", server.url().toString()), QString());
    server.answerWith(R"({"Review": {"FirstTime": 5, "EachTime": 2}})");
    launch();
    ASSERT_TRUE(waitFor([] { return stored(CReviewPacing::kFirstTimeKey) == "5"; }));
    EXPECT_EQ(stored(CReviewPacing::kEachTimeKey), "2");

    // A bare number changes nothing; a failure neither.
    server.answerWith("7");
    delegate.applicationStateChanged(Qt::ApplicationHidden);
    delegate.applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 2; }));
    // Nor does an error document that comes with a success status.
    server.answerWith(R"({"error": "busy"})");
    delegate.applicationStateChanged(Qt::ApplicationHidden);
    delegate.applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    server.answerWith("{}", 503);
    delegate.applicationStateChanged(Qt::ApplicationSuspended);
    delegate.applicationStateChanged(Qt::ApplicationInactive);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 4; }));
    QTest::qWait(200);
    EXPECT_EQ(stored(CReviewPacing::kFirstTimeKey), "5");
    EXPECT_EQ(stored(CReviewPacing::kEachTimeKey), "2");

    // Only a return from the background sends again.
    delegate.applicationStateChanged(Qt::ApplicationActive);
    QTest::qWait(200);
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(StartupTest, TheThirdFinishedRunOffersTheStorePage)
{
    HeadlessShell shell;
    launch(&shell);
    CDatabaseWrapper::initAppVersion("1", "1");
    RecordingSessionUI ui;
    EchoTool tool;
    tool.setUI(&ui);
    tool.viewDidLoad();
    ui.host = QStringLiteral("127.0.0.1");
    alerts.answer = 1;   // the rate button
    const QString prompt = LocalizedStrings::text("Review_Title_Key");
    for (int run = 1; run <= 4; ++run) {
        tool.doneButtonClick();   // Start
        tool.doneButtonClick();   // Stop: the run-end point
        QTest::qWait(50);
        EXPECT_EQ(alerts.titles.count(prompt), run >= 3 ? 1 : 0) << "after run " << run;
    }
    EXPECT_EQ(shell.pages.opened, QList<QUrl>{QUrl(CUserDefaults::storePageURL())});
}

TEST_F(StartupTest, TheCommandLineNeverPromptsNorCounts)
{
    launch();   // no window
    for (int run = 1; run <= 4; ++run)
        EXPECT_FALSE(CAppDelegate::askForReview());
    EXPECT_EQ(stored(CReviewPacing::kLaunchCountKey), "<absent>");
    EXPECT_TRUE(alerts.titles.isEmpty());
}
