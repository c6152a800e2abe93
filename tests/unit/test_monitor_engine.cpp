// The server monitor agent and registry against real HTTP servers on loopback that the
// test controls: the four events and their sequences, one request at a time, the time
// limit, cancel, the faults (500, no text, big body, hang, close mid-body, redirect loop,
// self-signed TLS, no host, unknown scheme) and the banner when no screen is attached.
#include "Common/LocalizedStrings.h"
#include "Common/TextCoding.h"
#include "engines/CServerMonitor.h"
#include "platform/CBanner.h"
#include "support/HttpFixture.h"
#include "support/TempHome.h"

#include <QStringList>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Records the events, in order, with the agent's state when each arrived.
struct EventLog : CServerMonitorAgentDelegate
{
    void CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *) override { events << "unexpected"; }
    void CServerMonitorConnectionError(CServerMonitorAgent *, const QString &error) override
    {
        events << "error";
        errors << error;
    }
    void CServerMonitorServerRestored(CServerMonitorAgent *) override { events << "restored"; }
    void CServerMonitorServerOK(CServerMonitorAgent *) override { events << "ok"; }
    QStringList events, errors;
};

struct RecordingBanner : CBannerPresenter
{
    void showBanner(const QString &text, const QString &detail, std::chrono::milliseconds duration) override
    {
        shown << text + " | " + detail;
        durations.push_back(duration);
    }
    QStringList shown;
    std::vector<std::chrono::milliseconds> durations;
};

class MonitorEngine : public TempHomeTest
{
protected:
    void TearDown() override
    {
        CServerMonitor::runningMonitor()->removeAllMonitor();
        CBanner::setPresenter(nullptr);
        TempHomeTest::TearDown();
    }
    // An agent whose seconds last `second`, started through the registry with its
    // events going to the log as its attached screen.
    std::shared_ptr<CServerMonitorAgent> start(const QUrl &url, std::chrono::milliseconds second = 10ms,
                                               uint64_t interval = 1, uint64_t timeout = 100)
    {
        auto agent = std::make_shared<CServerMonitorAgent>();
        agent->serverURL = url;
        agent->secondLength = second;
        agent->monitorTimeInterval = interval;
        agent->monitorTimeout = timeout;
        agent->controller = &log;
        CServerMonitor::runningMonitor()->addServerMonitorAgent(agent);
        return agent;
    }
    bool waitForEvents(qsizetype count, int ms = 10000)
    {
        return waitFor([&] { return log.events.size() >= count; }, ms);
    }

    HttpFixture server;
    EventLog log;
};

TEST_F(MonitorEngine, AnyAnswerIsGoodWhateverItsStatusOrBody)
{
    ASSERT_TRUE(server.listening());
    const QByteArray notText("\xff\xfe\x00\x01", 4);
    const struct { int status; QByteArray body; } answers[] = {
        {500, "broken"}, {404, ""}, {200, notText}, {200, QByteArray(6 << 20, 'x')}};
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.status);
        log.events.clear();
        server.setAnswer(answer.status, answer.body);
        auto agent = start(server.url());
        ASSERT_TRUE(waitForEvents(2));
        EXPECT_EQ(log.events.mid(0, 2), QStringList({"ok", "ok"}));
        agent->cancelMonitor();
    }
}

TEST_F(MonitorEngine, ExpectedContentChangedThenRestored)
{
    server.setAnswer(200, "expected body");
    auto agent = start(server.url(), 10ms, 3);
    agent->cancelMonitor();
    agent->expectType = CServerMonitorAgent::ExpectSpecificContent;
    agent->specificResponseString = "expected body";
    agent->specificStringMD5 = TextCoding::md5String("expected body");
    CServerMonitor::runningMonitor()->addServerMonitorAgent(agent);
    ASSERT_TRUE(waitForEvents(1));
    server.setAnswer(200, "expected bodY");   // one character off
    ASSERT_TRUE(waitForEvents(3));
    server.setAnswer(500, QByteArray("\xff", 1));   // no text never matches
    ASSERT_TRUE(waitForEvents(4));
    server.setAnswer(200, "expected body");
    ASSERT_TRUE(waitForEvents(6));
    EXPECT_EQ(log.events.mid(0, 6), QStringList({"ok", "unexpected", "unexpected", "unexpected", "restored", "ok"}))
        << log.events.join(' ').toStdString();
}

TEST_F(MonitorEngine, FailuresThenSuccessAndFirstCheckFailing)
{
    // Failure, failure, success; the first check failing counts as a bad answer too.
    server.setMode(HttpFixture::Mode::CloseMidBody);
    auto agent = start(server.url(), 10ms, 5);
    ASSERT_TRUE(waitForEvents(2));
    server.setAnswer(200, "fine");
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_EQ(log.events.mid(0, 4), QStringList({"error", "error", "restored", "ok"}))
        << log.events.join(' ').toStdString();
    EXPECT_FALSE(log.errors.constFirst().isEmpty());
}

TEST_F(MonitorEngine, HangingServerTimesOutOneRequestAtATime)
{
    // An interval shorter than the time limit: the timer's second tick finds the check
    // still running and leaves it alone; the next check starts an interval after its end.
    server.setMode(HttpFixture::Mode::Hang);
    // With a new request at every tick there would be about ten per check.
    auto agent = start(server.url(), 10ms, 3, 30);
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(log.events.mid(0, 3), QStringList({"error", "error", "error"}));
    EXPECT_EQ(server.maxInFlightPerPath(), 1);
    EXPECT_LE(server.requests(), 4);
    EXPECT_TRUE(agent->isRunning());
}

TEST_F(MonitorEngine, CancelDuringARequestSendsNothing)
{
    server.setMode(HttpFixture::Mode::Hang);
    auto agent = start(server.url(), 10ms, 1, 20);
    ASSERT_TRUE(waitFor([&] { return server.inFlight() == 1; }));
    agent->cancelMonitor();
    EXPECT_FALSE(agent->isRunning());
    EXPECT_EQ(agent->monitorStateNumber, CServerMonitorAgent::Idle);
    QTest::qWait(400);
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_TRUE(waitFor([&] { return server.inFlight() == 0; }));
}

TEST_F(MonitorEngine, RestartTreatsTheNextCheckAsFirst)
{
    server.setMode(HttpFixture::Mode::Hang);
    auto agent = start(server.url(), 10ms, 1, 10);
    ASSERT_TRUE(waitForEvents(1));
    server.setAnswer(200, "up");
    CServerMonitor::runningMonitor()->addServerMonitorAgent(agent);   // again: a restart
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(log.events.mid(0, 2), QStringList({"error", "ok"}));
    EXPECT_EQ(CServerMonitor::runningMonitor()->serverAgentArr.size(), 1u);
}

TEST_F(MonitorEngine, FaultsAreConnectionErrors)
{
    HttpFixture tls(true);
    ASSERT_TRUE(tls.listening());
    server.setMode(HttpFixture::Mode::RedirectLoop);
    const QUrl urls[] = {tls.url(), server.url("/loop"), QUrl("http://"), QUrl("gopher://127.0.0.1/")};
    for (const QUrl &url : urls) {
        SCOPED_TRACE(url.toString().toStdString());
        log.events.clear();
        auto agent = start(url);
        ASSERT_TRUE(waitForEvents(1));
        EXPECT_EQ(log.events.constFirst(), "error");
        agent->cancelMonitor();
    }
}

TEST_F(MonitorEngine, WithoutAScreenEachEventIsABanner)
{
    RecordingBanner banner;
    CBanner::setPresenter(&banner);
    server.setAnswer(200, "ok");
    auto agent = start(server.url("/page"));
    agent->controller = nullptr;
    ASSERT_TRUE(waitFor([&] { return banner.shown.size() >= 1; }));
    EXPECT_EQ(banner.shown.constFirst(), server.url("/page").toString() + " | "
                                             + LocalizedStrings::text("ServerMonitor_Received_Okay_Key"));
    EXPECT_EQ(banner.durations.front(), 2000ms);
    EXPECT_TRUE(log.events.isEmpty());
    // Removing every monitor stops them all and empties the list.
    CServerMonitor::runningMonitor()->removeAllMonitor();
    EXPECT_FALSE(agent->isRunning());
    EXPECT_TRUE(CServerMonitor::runningMonitor()->serverAgentArr.empty());
}

} // namespace
