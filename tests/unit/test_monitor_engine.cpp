// The server monitor agent and registry against real HTTP servers on loopback that the
// test controls: the four events and their sequences, one request at a time, the time
// limit, cancel, the faults (500, no text, big body, hang, close mid-body, redirect loop,
// self-signed TLS, no host, unknown scheme), the body read only up to its limit, and the
// banners for the changes no screen shows.
#include "Common/LocalizedStrings.h"
#include "Common/TextCoding.h"
#include "engines/CServerMonitor.h"
#include "platform/CBanner.h"
#include "platform/CUserDefaults.h"
#include "support/HttpFixture.h"
#include "support/RecordingBanner.h"
#include "support/TempHome.h"

#include <QStringList>
#include <QTest>
#include <QThread>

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
    bool isShowingEvents() const override { return showing; }
    QStringList events, errors;
    bool showing = true;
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

// A screen out of view still hears every event; the changes of state, and only they,
// are 2-second banners, as they are with no screen at all.
TEST_F(MonitorEngine, ChangesNoScreenShowsAreBanners)
{
    RecordingBanner banner;
    CBanner::setPresenter(&banner);
    log.showing = false;
    server.setAnswer(200, "ok");
    auto agent = start(server.url("/page"));
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(log.events.mid(0, 2), QStringList({"ok", "ok"}));
    EXPECT_TRUE(banner.shown.isEmpty());
    server.setMode(HttpFixture::Mode::CloseMidBody);
    ASSERT_TRUE(waitFor([&] { return log.events.contains("error"); }));
    server.setMode(HttpFixture::Mode::Answer);
    ASSERT_TRUE(waitFor([&] { return log.events.contains("restored"); }));
    const auto bannerOf = [&](const char *key) {
        return server.url("/page").toString() + " | " + LocalizedStrings::text(QString::fromLatin1(key));
    };
    ASSERT_TRUE(waitFor([&] { return banner.shown.contains(bannerOf("ServerMonitor_Restored_Key")); }));
    EXPECT_EQ(banner.shown.constFirst(), bannerOf("ServerMonitor_Failed_Connect_Key"));
    EXPECT_FALSE(banner.shown.contains(bannerOf("ServerMonitor_Received_Okay_Key")));
    EXPECT_EQ(banner.durations.front(), 2000ms);

    agent->controller = nullptr;
    banner.shown.clear();
    server.setMode(HttpFixture::Mode::CloseMidBody);
    ASSERT_TRUE(waitFor([&] { return banner.shown.contains(bannerOf("ServerMonitor_Failed_Connect_Key")); }));
    // Removing every monitor stops them all and empties the list.
    CServerMonitor::runningMonitor()->removeAllMonitor();
    EXPECT_FALSE(agent->isRunning());
    EXPECT_TRUE(CServerMonitor::runningMonitor()->serverAgentArr.empty());
}

// A body of 1 GiB or one without end: the check judges the first body_limit_kib KiB as the
// answer and drops the transfer there, instead of holding the body whole or timing out.
TEST_F(MonitorEngine, OnlyTheFirstKibibytesOfABodyAreJudged)
{
    CUserDefaults::setValue("monitor/body_limit_kib", 64);
    for (const auto mode : {HttpFixture::Mode::HugeBody, HttpFixture::Mode::EndlessBody}) {
        SCOPED_TRACE(int(mode));
        log.events.clear();
        server.setMode(mode);
        auto agent = start(server.url(), 10ms, 1, 1000);
        agent->cancelMonitor();
        agent->expectType = CServerMonitorAgent::ExpectSpecificContent;
        agent->specificStringMD5 = TextCoding::md5String(QString(64 * 1024, u'x'));
        CServerMonitor::runningMonitor()->addServerMonitorAgent(agent);
        ASSERT_TRUE(waitForEvents(1, 20000));
        EXPECT_EQ(log.events.constFirst(), "ok") << log.errors.join(' ').toStdString();
        agent->cancelMonitor();
    }
}

// The most one socket read can bring: the kernel's largest TCP receive buffer.
qint64 largestSocketRead()
{
    const QList<QByteArray> sizes = readFile("/proc/sys/net/ipv4/tcp_rmem").simplified().split(' ');
    return sizes.value(2).toLongLong();
}

// What a fetch of such a body takes in from the network: its limit and what the network
// access reads ahead (one socket read at most), however much the server would send. The
// main thread stays away for a while after each start, so a read-ahead that is missing or
// never reaches the network thread lets the transfer run on. Qt's network thread takes the
// limit only after the request has begun, so a main thread preempted at that very moment
// (a loaded machine) lets that one fetch read further: one fetch in three within bounds
// shows the limit works; all three beyond it is the fault.
TEST_F(MonitorEngine, FetchTakesInNoMoreThanItsLimitAndOneReadAhead)
{
    constexpr qint64 limit = 100 * 1024;
    constexpr int attempts = 3;
    const qint64 readAhead = std::max(CHttpFetch::kReadAhead, largestSocketRead());
    ASSERT_GT(readAhead, 0);
    for (const auto mode : {HttpFixture::Mode::HugeBody, HttpFixture::Mode::EndlessBody}) {
        SCOPED_TRACE(int(mode));
        server.setMode(mode);
        QList<qint64> received;
        for (int attempt = 0; attempt < attempts && (received.isEmpty() || received.last() > limit + readAhead);
             ++attempt) {
            std::optional<QByteArray> body;
            QString error;
            CHttpFetch fetch([&](const QByteArray &answer) { body = answer; }, [&](const QString &e) { error = e; });
            fetch.start(server.url(), 20s, limit);
            QThread::msleep(300);
            ASSERT_TRUE(waitFor([&] { return body || !error.isEmpty(); }, 25000));
            ASSERT_TRUE(body) << error.toStdString();
            EXPECT_EQ(*body, QByteArray(limit, 'x'));
            EXPECT_GE(fetch.bytesReceived(), limit);
            received << fetch.bytesReceived();
            EXPECT_TRUE(waitFor([&] { return server.inFlight() == 0; }));   // the transfer was dropped
        }
        QStringList counts;
        for (const qint64 count : received)
            counts << QString::number(count);
        EXPECT_LE(received.last(), limit + readAhead) << "bytes taken in: " << counts.join(", ").toStdString();
    }
}

// Shown in a banner, an address carries no user name or password.
TEST_F(MonitorEngine, BannerShowsTheAddressWithoutItsUserInfo)
{
    RecordingBanner banner;
    CBanner::setPresenter(&banner);
    QUrl url = server.url("/page");
    url.setUserInfo("user:secret");
    server.setMode(HttpFixture::Mode::CloseMidBody);
    auto agent = start(url);
    agent->controller = nullptr;
    ASSERT_TRUE(waitFor([&] { return banner.shown.size() >= 1; }));
    EXPECT_EQ(banner.shown.constFirst(), server.url("/page").toString() + " | "
                                             + LocalizedStrings::text("ServerMonitor_Failed_Connect_Key"));
}

// A banner shows the address as it is fetched: percent-encoded, and without the user name
// and password.
TEST_F(MonitorEngine, BannerShowsTheEncodedAddressWithoutItsUserInfo)
{
    struct Case
    {
        QString user, password, path, shown;
    };
    const Case cases[] = {
        {"", "", "/page", "/page"},
        {"", "", "/a b/ä", "/a%20b/%C3%A4"},
        {"", "", "/find?q=grüne äpfel&n=1", "/find?q=gr%C3%BCne%20%C3%A4pfel&n=1"},
        {"user", "secret", "/page", "/page"},
        {"usér", "p@ss:w rd", "/ä", "/%C3%A4"},
    };
    // A failure: only a change is a banner.
    server.setMode(HttpFixture::Mode::CloseMidBody);
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.url().port());
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.path.toStdString());
        RecordingBanner banner;
        CBanner::setPresenter(&banner);
        QUrl url = server.url(entry.path);
        if (!entry.user.isEmpty()) {
            url.setUserName(entry.user, QUrl::DecodedMode);
            url.setPassword(entry.password, QUrl::DecodedMode);
        }
        auto agent = start(url);
        agent->controller = nullptr;
        ASSERT_TRUE(waitFor([&] { return banner.shown.size() >= 1; }));
        EXPECT_EQ(banner.shown.constFirst(),
                  origin + entry.shown + " | " + LocalizedStrings::text("ServerMonitor_Failed_Connect_Key"));
        CServerMonitor::runningMonitor()->removeAllMonitor();
        CBanner::setPresenter(nullptr);
    }
}

} // namespace
