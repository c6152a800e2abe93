// Whois queries against small whois servers of the test's own on port 43, all inside a
// network namespace made by each test (scripts/netns-dns.sh), so that they cannot clash
// with anything on the machine's loopback and no name lookup can leave: the namespace has
// no route to the machine's DNS server, so resolving a name there fails at once.
#include "engines/CWhoisWrapper.h"
#include "platform/CUserDefaults.h"
#include "support/ScriptedNamespaces.h"
#include "support/TempHome.h"
#include "support/WhoisServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What a query's delegate heard, and on which thread.
class WhoisRecorder : public CWhoisDelegate
{
public:
    struct Event
    {
        bool isEnd;
        QString result;
        bool onMainThread;
        CWhoisWrapper *engine;
    };

    void CWhoisGetResult(CWhoisWrapper *whois, const QString &result) override
    {
        events.push_back({ false, result, QThread::currentThread() == qApp->thread(), whois });
    }
    void CWhoisQueryEnd(CWhoisWrapper *whois) override
    {
        events.push_back({ true, QString(), QThread::currentThread() == qApp->thread(), whois });
    }

    std::vector<Event> events;
};

const QString kQuery = QStringLiteral("example.test");
const QByteArray kRequest = "example.test\r\n";

} // namespace

class WhoisInNamespace : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to create a network namespace and listen on port 43";
        static int counter = 0;
        m_tag = QStringLiteral("ostrel-whois-%1-%2").arg(::getpid()).arg(counter++);
        m_net = std::make_unique<ScriptedNamespaces>(OSTREL_NETNS_DNS, m_tag);
        ASSERT_TRUE(m_net->build());
        // This thread, the servers' threads and the engines' threads all live in there.
        ASSERT_TRUE(m_net->enter(m_tag));
        CUserDefaults::setValue("whois/default_server", "127.0.0.1");
    }
    void TearDown() override
    {
        m_net.reset();
        TempHomeTest::TearDown();
    }

    // Runs one query to its end and gives what the delegate heard; the delegate must
    // hear exactly one result followed by one end event, both on the main thread.
    QString runQuery(const QString &query, const QString &server = QString())
    {
        WhoisRecorder recorder;
        CWhoisWrapper engine;
        engine._urlOrIPAddress = query;
        EXPECT_TRUE(engine.startWhoisWithDelegate(&recorder, server));
        EXPECT_TRUE(waitFor([&] { return recorder.events.size() >= 2; }, 20000));
        // Anything more would have been posted before the engine thread ended.
        EXPECT_TRUE(waitFor([&] { return engine._subThread.isNull(); }, 20000));
        EXPECT_EQ(recorder.events.size(), 2u);
        if (recorder.events.size() != 2)
            return QStringLiteral("<wrong events>");
        EXPECT_FALSE(recorder.events[0].isEnd);
        EXPECT_TRUE(recorder.events[1].isEnd);
        for (const WhoisRecorder::Event &event : recorder.events) {
            EXPECT_TRUE(event.onMainThread);
            EXPECT_EQ(event.engine, &engine);
        }
        return recorder.events[0].result;
    }

    QString m_tag;
    std::unique_ptr<ScriptedNamespaces> m_net;
};

struct ReferralCase
{
    QByteArray defaultAnswer;
    QString referredAddress;
};

class WhoisReferral : public WhoisInNamespace, public ::testing::WithParamInterface<ReferralCase>
{
};

TEST_P(WhoisReferral, OnlyTheReferredAnswerIsDelivered)
{
    WhoisServer defaultServer("127.0.0.1", GetParam().defaultAnswer);
    // Its own referral is not followed: one level only.
    const QByteArray referredAnswer = "domain: EXAMPLE.TEST\nrefer: 127.0.0.1\n";
    WhoisServer referredServer(GetParam().referredAddress, referredAnswer);
    ASSERT_TRUE(defaultServer.listening() && referredServer.listening());

    EXPECT_EQ(runQuery(kQuery), QString::fromLatin1(referredAnswer));
    EXPECT_EQ(defaultServer.requests(), std::vector<QByteArray> { kRequest });
    EXPECT_EQ(referredServer.requests(), std::vector<QByteArray> { kRequest });
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WhoisReferral,
    ::testing::Values(ReferralCase { "% whois server\n\nrefer:        127.0.0.2\n\ndomain:       TEST\n", "127.0.0.2" },
                      ReferralCase { "domain: TEST\r\nReFeR:\t127.0.0.2 \r\nrefer: 127.0.0.3\r\n", "127.0.0.2" },
                      ReferralCase { "refer: ::1\n", "::1" }));

TEST_F(WhoisInNamespace, ReferInsideALongerLineNamesWhatFollowsTheFirstSixCharacters)
{
    // The referred server is "s: ask refer: 127.0.0.2", which no resolver knows.
    WhoisServer defaultServer("127.0.0.1", "remarks: ask refer: 127.0.0.2\n");
    WhoisServer notReferred("127.0.0.2", "domain: EXAMPLE.TEST\n");
    ASSERT_TRUE(defaultServer.listening() && notReferred.listening());

    EXPECT_EQ(runQuery(kQuery), QString("Failed to resolve Whois server."));
    EXPECT_EQ(defaultServer.requests().size(), 1u);
    EXPECT_TRUE(notReferred.requests().empty());
}

// Asking the default server again would only fetch the same answer: it is delivered.
TEST_F(WhoisInNamespace, ReferralToTheServerJustAskedIsNotFollowed)
{
    const QByteArray answer = "% whois server\n\nrefer:        127.0.0.1\n\ndomain:       TEST\n";
    WhoisServer defaultServer("127.0.0.1", answer);
    ASSERT_TRUE(defaultServer.listening());
    EXPECT_EQ(runQuery(kQuery), QString::fromLatin1(answer));
    EXPECT_EQ(defaultServer.requests(), std::vector<QByteArray> { kRequest });
}

TEST_F(WhoisInNamespace, DefaultAnswerWithoutReferralIsDelivered)
{
    WhoisServer defaultServer("127.0.0.1", "% whois server\n\nwhois: whois.example.test\n");
    ASSERT_TRUE(defaultServer.listening());
    EXPECT_EQ(runQuery(kQuery), QString("% whois server\n\nwhois: whois.example.test\n"));
}

struct DirectCase
{
    QByteArray answer;
    QString result;
};

class WhoisChosenServer : public WhoisInNamespace, public ::testing::WithParamInterface<DirectCase>
{
};

TEST_P(WhoisChosenServer, AnswersDirectlyAndIsDeliveredAsItIs)
{
    WhoisServer defaultServer("127.0.0.1", "refer: 127.0.0.2\n");
    WhoisServer chosen("127.0.0.3", GetParam().answer);
    ASSERT_TRUE(defaultServer.listening() && chosen.listening());
    // Longer than a 100-byte request line, and not ASCII: sent whole, as UTF-8.
    const QString query = QString::fromUtf8("\u00e4").repeated(150) + ".test";

    EXPECT_EQ(runQuery(query, "127.0.0.3"), GetParam().result);
    EXPECT_EQ(chosen.requests(), std::vector<QByteArray> { query.toUtf8() + "\r\n" });
    EXPECT_TRUE(defaultServer.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WhoisChosenServer,
    ::testing::Values(DirectCase { "domain: EXAMPLE.TEST\nrefer: 127.0.0.2\n", QString("domain: EXAMPLE.TEST\nrefer: 127.0.0.2\n") },
                      // Closed without a byte: said so, rather than an empty text.
                      DirectCase { "", QString("No whois data.") },
                      // Not UTF-8: read as Latin-1.
                      DirectCase { "domain: caf\xe9\n", QString::fromUtf8("domain: café\n") }));

struct FailureCase
{
    QString chosenServer;
    QByteArray defaultAnswer;
    QString text;
};

class WhoisFailure : public WhoisInNamespace, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(WhoisFailure, GivesItsText)
{
    WhoisServer defaultServer("127.0.0.1", GetParam().defaultAnswer);
    ASSERT_TRUE(defaultServer.listening());
    EXPECT_EQ(runQuery(kQuery, GetParam().chosenServer), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, WhoisFailure,
    ::testing::Values(
        // Nothing listens on 127.0.0.5.
        FailureCase { "127.0.0.5", "", "Failed To Connect." },
        FailureCase { "", "refer: 127.0.0.5\n", "Failed To Connect." },
        FailureCase { "whois.no-such-server.test", "", "Failed to resolve Whois server." },
        FailureCase { "", "refer: whois.no-such-server.test\n", "Failed to resolve Whois server." },
        // An empty referral names no server at all.
        FailureCase { "", "refer:\n", "Failed to resolve Whois server." }));

TEST_F(WhoisInNamespace, AnswerThatNeverEndsStopsPastFourMebibytes)
{
    WhoisServer endless("127.0.0.3", QByteArray(), WhoisServer::Mode::Endless);
    ASSERT_TRUE(endless.listening());
    EXPECT_EQ(runQuery(kQuery, "127.0.0.3"), QString("Failed To Query."));
    EXPECT_TRUE(waitFor([&] { return endless.clientWentAway(); }));
    EXPECT_GT(endless.bytesSent(), CWhoisWrapper::kMaxAnswerBytes);
}

// A server that takes the query and then sends nothing ends the query as a failed
// receive once the idle time has passed, and the connection is closed.
TEST_F(WhoisInNamespace, ServerThatSendsNothingFailsAfterTheIdleTime)
{
    CUserDefaults::setValue("whois/idle_timeout_s", 1);
    WhoisServer holding("127.0.0.3", QByteArray(), WhoisServer::Mode::Hold);
    ASSERT_TRUE(holding.listening());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(runQuery(kQuery, "127.0.0.3"), QString("Failed To Query."));
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_TRUE(waitFor([&] { return holding.clientWentAway(); }));
}

class WhoisStopped : public WhoisInNamespace, public ::testing::WithParamInterface<bool>
{
};

// Cancelled, or the engine destroyed, while the server keeps the connection open: the
// exchange is abandoned at once and the delegate hears nothing.
TEST_P(WhoisStopped, WhileTheServerHoldsTheConnectionDeliversNothing)
{
    const bool destroyEngine = GetParam();
    WhoisServer holding("127.0.0.3", QByteArray(), WhoisServer::Mode::Hold);
    ASSERT_TRUE(holding.listening());
    WhoisRecorder recorder;
    auto engine = std::make_unique<CWhoisWrapper>();
    engine->_urlOrIPAddress = kQuery;
    ASSERT_TRUE(engine->startWhoisWithDelegate(&recorder, "127.0.0.3"));
    ASSERT_TRUE(waitFor([&] { return !holding.requests().empty(); }));

    QPointer<QThread> thread = engine->_subThread;
    if (destroyEngine)
        engine.reset();
    else
        engine->cancelWhois();
    ASSERT_TRUE(waitFor([&] { return holding.clientWentAway() && thread.isNull(); }));
    EXPECT_TRUE(recorder.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, WhoisStopped, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "EngineDestroyed" : "Cancelled";
                         });
