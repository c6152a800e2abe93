// ostrel-cli monitor --metrics against loopback HTTP servers: the endpoint scraped with a
// plain HTTP client while the checks go on, its text parsed by prometheus_client's strict
// OpenMetrics parser, requests other than GET /metrics answered without harm, scrapes
// served while other clients hold connections idle, and a URL's password shown nowhere.
#include "support/CliProcess.h"
#include "support/HttpFixture.h"
#include "support/TempHome.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>

namespace {

class MonitorMetricsCli : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(up.listening() && down.listening());
        up.setAnswer(200, "fine");
        down.setAnswer(200, "fine");
        // A free port for the endpoint (the kernel does not hand it out again at once).
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    void TearDown() override
    {
        if (cli.state() != QProcess::NotRunning) {
            ::kill(pid_t(cli.processId()), SIGINT);
            cli.waitForFinished(10000);
        }
        TempHomeTest::TearDown();
    }

    // Starts monitoring both servers (checks every 30 s) with the endpoint on port; the
    // first address may be given in place of up's.
    void startMonitor(const QString &first = {}, const QStringList &more = {})
    {
        cli.start(QStringLiteral(OSTREL_CLI),
                  QStringList{"monitor", first.isEmpty() ? up.hostText("/a") : first, "--url", down.hostText("/b"),
                              "--metrics", QString::number(port), "--interval", "30", "--json"}
                      + more);
        ASSERT_TRUE(cli.waitForStarted());
    }
    // Waits until count check lines have been printed in all.
    bool checksPrinted(int count)
    {
        return waitFor([&] {
            out += cli.readAllStandardOutput();
            return out.count("\"type\":\"check\"") >= count;
        }, 40000);
    }

    // One request as a client sends it; the whole answer (empty when the connection was
    // closed without one).
    QByteArray request(const QByteArray &bytes) const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return "no connection";
        socket.write(bytes);
        QByteArray answer;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        return answer + socket.readAll();
    }
    // The samples of a scrape, parsed strictly.
    QJsonObject scrape() const
    {
        const QByteArray answer = request("GET /metrics HTTP/1.1\r\nHost: localhost\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("\r\nContent-Type: application/openmetrics-text; version=1.0.0; charset=utf-8\r\n"));
        QProcess parser;
        parser.start(QStringLiteral(OSTREL_TEST_PYTHON), {QStringLiteral(OSTREL_PARSE_OPENMETRICS)});
        parser.write(answer.mid(answer.indexOf("\r\n\r\n") + 4));
        parser.closeWriteChannel();
        EXPECT_TRUE(parser.waitForFinished(30000));
        const QByteArray parsed = parser.readAllStandardOutput();
        EXPECT_EQ(parser.exitCode(), 0) << parsed.toStdString();
        return QJsonDocument::fromJson(parsed).object();
    }
    QString key(const char *name, const HttpFixture &server, const char *path, const char *event = nullptr) const
    {
        QString text = QString::fromLatin1(name);
        if (event)
            text += QStringLiteral("|event=") + QString::fromLatin1(event);
        return text + QStringLiteral("|url=") + server.url(QString::fromLatin1(path)).toString();
    }

    HttpFixture up, down;
    quint16 port = 0;
    QProcess cli;
    QByteArray out;
};

// The second server fails a check and then answers again: its success goes 1, 0, 1 and
// its counters rise, while the first stays up.
TEST_F(MonitorMetricsCli, ScrapesFollowTheChecks)
{
    startMonitor();
    ASSERT_TRUE(checksPrinted(2)) << out.toStdString();
    QJsonObject samples = scrape();
    EXPECT_EQ(samples.value(key("ostrel_probe_success", down, "/b")).toDouble(), 1);
    EXPECT_EQ(samples.value(key("ostrel_probe_events_total", down, "/b", "ok")).toDouble(), 1);
    EXPECT_EQ(samples.value(key("ostrel_probe_events_total", down, "/b", "error")).toDouble(), 0);
    const double firstCheck = samples.value(key("ostrel_probe_last_check_timestamp_seconds", down, "/b")).toDouble();
    EXPECT_NEAR(firstCheck, double(QDateTime::currentSecsSinceEpoch()), 60);
    EXPECT_GT(samples.value(key("ostrel_probe_duration_seconds", up, "/a")).toDouble(), 0);

    down.setMode(HttpFixture::Mode::CloseMidBody);
    ASSERT_TRUE(checksPrinted(4)) << out.toStdString();
    samples = scrape();
    EXPECT_EQ(samples.value(key("ostrel_probe_success", down, "/b")).toDouble(), 0);
    EXPECT_EQ(samples.value(key("ostrel_probe_events_total", down, "/b", "error")).toDouble(), 1);
    EXPECT_GT(samples.value(key("ostrel_probe_last_check_timestamp_seconds", down, "/b")).toDouble(), firstCheck);
    EXPECT_EQ(samples.value(key("ostrel_probe_success", up, "/a")).toDouble(), 1);

    down.setAnswer(200, "fine");
    ASSERT_TRUE(checksPrinted(6)) << out.toStdString();
    samples = scrape();
    EXPECT_EQ(samples.value(key("ostrel_probe_success", down, "/b")).toDouble(), 1);
    EXPECT_EQ(samples.value(key("ostrel_probe_events_total", down, "/b", "restored")).toDouble(), 1);
    EXPECT_EQ(samples.value(key("ostrel_probe_events_total", up, "/a", "ok")).toDouble(), 3);

    ::kill(pid_t(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 0);
    out += cli.readAllStandardOutput();
    EXPECT_TRUE(out.trimmed().endsWith("{\"type\":\"summary\",\"counts\":{\"check\":6},\"exit_reason\":\"interrupted\"}"))
        << out.toStdString();
}

// Requests other than GET /metrics get their status and a closed connection; the endpoint
// and the checks go on.
TEST_F(MonitorMetricsCli, BadRequestsAreAnsweredWithoutHarm)
{
    startMonitor();
    ASSERT_TRUE(checksPrinted(2)) << out.toStdString();
    struct Case
    {
        QByteArray request;
        QByteArray status;   // empty: the connection may also be reset
    };
    const Case cases[] = {
        {"POST /metrics HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 405 Method Not Allowed\r\n"},
        {"GET /../../etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found\r\n"},
        {"GET /metrics/../../etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found\r\n"},
        {"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found\r\n"},
        {"nonsense\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
        {"GET /metrics HTTP/1.1\r\nX-Big: " + QByteArray(1024 * 1024, 'a') + "\r\n\r\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.left(40).toStdString());
        const QByteArray answer = request(c.request);
        if (!c.status.isEmpty())
            EXPECT_TRUE(answer.startsWith(c.status)) << answer.toStdString();
        else
            EXPECT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 431 ")) << answer.left(200).toStdString();
        EXPECT_FALSE(answer.contains("root:")) << answer.toStdString();
    }
    EXPECT_EQ(scrape().value(key("ostrel_probe_success", up, "/a")).toDouble(), 1);
    EXPECT_EQ(cli.state(), QProcess::Running);
}

// Clients that connect and send nothing do not keep a scrape out: with 64 connections held
// idle, a scrape is served at once.
TEST_F(MonitorMetricsCli, ScrapeIsServedWhileOthersHoldConnectionsIdle)
{
    startMonitor();
    ASSERT_TRUE(checksPrinted(2)) << out.toStdString();
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(idle.back()->waitForConnected(5000));
    }
    EXPECT_EQ(scrape().value(key("ostrel_probe_success", up, "/a")).toDouble(), 1);
}

// A URL with a user name and password: monitored with them, but the password (and the
// user name) appear in no metrics label, output, task, log, history line or saved server.
TEST_F(MonitorMetricsCli, UserInfoIsShownAndStoredNowhere)
{
    startMonitor("http://user:secret@" + up.hostText("/a"), {"--save"});
    ASSERT_TRUE(checksPrinted(2)) << out.toStdString();
    const QByteArray scraped = request("GET /metrics HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(scraped.contains("url=\"" + up.url("/a").toEncoded() + '"')) << scraped.toStdString();
    ::kill(pid_t(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(10000));
    out += cli.readAllStandardOutput() + cli.readAllStandardError();

    QByteArray shown = scraped + out;
    for (const QStringList &args : {QStringList{"history"}, QStringList{"history", "--json"},
                                    QStringList{"history", "show", "1"}, QStringList{"servers", "list"}}) {
        const CliResult result = runCli(args);
        EXPECT_EQ(result.status, 0) << args.join(' ').toStdString();
        shown += (result.out + result.err).toUtf8();
    }
    EXPECT_TRUE(shown.contains(up.hostText("/a").toUtf8()));
    QDirIterator files(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        shown += readFile(file);
    }
    EXPECT_FALSE(shown.contains("secret"));
    EXPECT_FALSE(shown.contains("user:"));
    EXPECT_FALSE(shown.contains("user@"));
}

// The endpoint's option and address: refused before anything runs or is stored.
TEST_F(MonitorMetricsCli, BadMetricsOptionsAreRefused)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    struct Case
    {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{"--metrics", "0"}, 2},
        {{"--metrics", "70000"}, 2},
        {{"--metrics", "::1:9100"}, 2},
        {{"--metrics", "nowhere:9100"}, 2},
        {{"--url", down.hostText("/b")}, 2},   // several addresses only with --metrics
        {{"--metrics", QString::number(taken.serverPort())}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess refused;
        refused.start(QStringLiteral(OSTREL_CLI), QStringList{"monitor", up.hostText("/a")} + c.args);
        ASSERT_TRUE(refused.waitForFinished(20000));
        EXPECT_EQ(refused.exitCode(), c.status) << refused.readAllStandardError().toStdString();
    }
    EXPECT_EQ(up.requests(), 0);
    EXPECT_FALSE(QFile::exists(home() + "/Documents/ostrel.db"));
}

} // namespace
