// ostrel-cli monitor --config FILE as a service, the real program against a loopback HTTP
// server: the addresses of the file checked and served as metrics, SIGHUP bringing the
// running set to the file again (added, changed, removed, and a bad file changing
// nothing), a bad file refused with its line before anything is stored, and the service
// manager's notifications and the journal's priorities as systemd would see them.
#include "support/CliProcess.h"
#include "support/HttpFixture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

// A free loopback port (the kernel does not hand it out again at once).
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

class MonitorService : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(server.listening() && files.isValid());
        config = files.filePath("monitor.ini");
    }
    void TearDown() override
    {
        if (cli.state() != QProcess::NotRunning) {
            cli.kill();
            cli.waitForFinished(10000);
        }
        TempHomeTest::TearDown();
    }

    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray section(const char *path, const QByteArray &settings = {}) const
    {
        return '[' + server.url(QString::fromLatin1(path)).toEncoded() + "]\n" + settings;
    }
    void start(const QStringList &more = {})
    {
        cli.start(QStringLiteral(OSTREL_CLI), QStringList{"monitor", "--config", config} + more);
        ASSERT_TRUE(cli.waitForStarted());
    }
    void signal(int number) const { ::kill(pid_t(cli.processId()), number); }
    // Waits until the output (or the error output) holds the text `count` times.
    bool printed(const QByteArray &text, int count = 1, bool error = false)
    {
        return waitFor([&] {
            out += cli.readAllStandardOutput();
            err += cli.readAllStandardError();
            return (error ? err : out).count(text) >= count;
        }, 30000);
    }
    QByteArray checkLine(const char *path, const char *message) const
    {
        return server.url(QString::fromLatin1(path)).toEncoded() + ": " + message + '\n';
    }
    QByteArray scrape() const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return "no connection";
        socket.write("GET /metrics HTTP/1.1\r\n\r\n");
        QByteArray answer;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        return answer + socket.readAll();
    }
    QByteArray success(const char *path, int value) const
    {
        return "ostrel_probe_success{url=\"" + server.url(QString::fromLatin1(path)).toEncoded() + "\"} "
            + QByteArray::number(value) + '\n';
    }
    bool homeIsEmpty() const { return QDir(home()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    HttpFixture server;
    QTemporaryDir files;
    QString config;
    quint16 port = freePort();
    QProcess cli;
    QByteArray out, err;
};

constexpr const char *kOkay = "Server responded OK.";
constexpr const char *kUnexpected = "Unexpected response from the server.";

// Two addresses, then SIGHUP with the first unchanged, the second expecting other
// content and a third added; then a file with a mistake, which changes nothing; then a
// file with the third alone.
TEST_F(MonitorService, RunsTheFileAndFollowsItOnSighup)
{
    server.setAnswer(200, "fine\n");
    write(config,
          "# two addresses\n" + section("/a", "interval = 30\n") + "\n" + section("/b", "expect = \"fine\\n\"\n"));
    start({"--metrics", QString::number(port)});
    ASSERT_TRUE(printed(checkLine("/a", kOkay)) && printed(checkLine("/b", kOkay)))
        << out.toStdString() << err.toStdString();
    QByteArray metrics = scrape();
    EXPECT_TRUE(metrics.contains(success("/a", 1)) && metrics.contains(success("/b", 1))) << metrics.toStdString();
    EXPECT_EQ(server.requests(), 2);

    write(config, section("/a", "interval = 30\n") + section("/b", "expect = fine\n") + section("/c", "timeout = 5\n"));
    signal(SIGHUP);
    ASSERT_TRUE(printed(checkLine("/c", kOkay)) && printed(checkLine("/b", kUnexpected)))
        << out.toStdString() << err.toStdString();
    ASSERT_TRUE(printed("read again, monitoring 3 addresses", 1, true)) << err.toStdString();
    metrics = scrape();
    EXPECT_TRUE(metrics.contains(success("/a", 1)) && metrics.contains(success("/b", 0))
                && metrics.contains(success("/c", 1)))
        << metrics.toStdString();
    EXPECT_EQ(server.requests(), 4);   // /a went on untouched: no check before its interval
    EXPECT_EQ(out.count(checkLine("/a", kOkay)), 1);

    write(config, section("/c") + "[/nowhere]\n");
    signal(SIGHUP);
    ASSERT_TRUE(printed(config.toUtf8() + ":2: \"/nowhere\" is not an http or https URL", 1, true))
        << err.toStdString();
    EXPECT_TRUE(err.contains("the 3 addresses running go on")) << err.toStdString();
    metrics = scrape();
    EXPECT_TRUE(metrics.contains(success("/a", 1)) && metrics.contains(success("/c", 1))) << metrics.toStdString();

    write(config, section("/c", "timeout = 5\n"));
    signal(SIGHUP);
    ASSERT_TRUE(printed("read again, monitoring 1 address\n", 1, true)) << err.toStdString();
    metrics = scrape();
    EXPECT_TRUE(metrics.contains(success("/c", 1))) << metrics.toStdString();
    EXPECT_FALSE(metrics.contains("/a\"") || metrics.contains("/b\"")) << metrics.toStdString();
    EXPECT_EQ(server.requests(), 4);

    signal(SIGTERM);
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0);
    // Every address started is a monitor task of the history, as on the screen.
    EXPECT_EQ(runCli({"history"}).out.count(u'\n'), 4);
}

// Each mistake is told with the file, its line and what is wrong, with the exit status
// of a bad call, before any address is checked or any file made.
TEST_F(MonitorService, BadFilesAreRefusedWithTheirLine)
{
    const QByteArray good = section("/a");
    struct Case
    {
        QByteArray text;
        QString where;   // ":LINE: " or ": " for the file as a whole
        QString message;
    };
    const Case cases[] = {
        {"interval = 60\n" + good, ":1: ", "\"interval\" comes before the first [URL] section"},
        {"# only comments\n\n; here\n", ": ", "names no address"},
        {good + "interval = 29\n", ":2: ", "interval \"29\" is not a whole number of seconds from 30 to 99999"},
        {good + "timeout = 100000\n", ":2: ", "timeout \"100000\" is not a whole number of seconds from 5 to 99999"},
        {good + "interval = 1m\n", ":2: ", "interval \"1m\" is not a whole number"},
        {good + "timeout =\n", ":2: ", "timeout \"\" is not a whole number"},
        {good + "colour = red\n", ":2: ", "unknown key \"colour\" (interval, timeout or expect)"},
        {good + "timeout = 5\ntimeout = 6\n", ":3: ", "\"timeout\" is set already for this URL, on line 2"},
        {good + "\n" + good, ":3: ", "has a section already, on line 1"},
        {good + "[ftp://127.0.0.1/]\n", ":2: ", "\"ftp://127.0.0.1/\" is not an http or https URL"},
        {good + "[127.0.0.1:0/]\n", ":2: ", "is not an http or https URL"},
        {good + "[]\n", ":2: ", "\"\" is not an http or https URL"},
        {good + "[127.0.0.1/\n", ":2: ", "a section line ends with \"]\""},
        {good + "just words\n", ":2: ", "neither a [URL] section, a KEY = VALUE setting nor a comment"},
        {good + "expect = \"open\n", ":2: ", "a quoted value without its closing quote"},
        {good + "expect = \"a\\q\"\n", ":2: ", "unknown escape in a quoted value"},
        {good + "expect = \"a\" b\n", ":2: ", "text after the closing quote"},
        {good + "expect = \xff\xfe\n", ":2: ", "is not UTF-8 text"},
        {good + QByteArray("expect = a\0b\n", 13), ":2: ", "holds a NUL byte"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        write(config, c.text);
        const CliResult result = runCli({"monitor", "--config", config});
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.startsWith("ostrel-cli: " + config + c.where) && result.err.contains(c.message))
            << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    // A file that cannot be read, and the addresses given both ways.
    const CliResult missing = runCli({"monitor", "--config", files.filePath("none.ini")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("none.ini: cannot be read")) << missing.err.toStdString();
    write(config, good);
    for (const QStringList &args : {QStringList{server.hostText()}, QStringList{"--url", server.hostText()},
                                    QStringList{"--interval", "60"}, QStringList{"--save"}}) {
        const CliResult both = runCli(QStringList{"monitor", "--config", config} + args);
        EXPECT_EQ(both.status, 2);
        EXPECT_TRUE(both.err.startsWith("usage: ostrel-cli monitor")) << both.err.toStdString();
    }
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(homeIsEmpty());
}

// The service manager's datagram socket, as systemd sets it up for a Type=notify service.
class NotifySocket
{
public:
    explicit NotifySocket(const QString &path) : m_path(path.toLocal8Bit())
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
        m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~NotifySocket() { ::close(m_fd); }
    bool isBound() const { return m_bound; }

    // Waits for a datagram holding the text; every datagram received so far is kept.
    bool received(const QByteArray &text)
    {
        for (int waited = 0; !m_datagrams.contains(text) && waited < 300; ++waited) {
            pollfd readable{m_fd, POLLIN, 0};
            if (::poll(&readable, 1, 100) != 1)
                continue;
            char buffer[4096];
            const ssize_t size = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (size > 0)
                m_datagrams += QByteArray(buffer, size) + '|';
        }
        return m_datagrams.contains(text);
    }
    const QByteArray &datagrams() const { return m_datagrams; }

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_bound = false;
    QByteArray m_datagrams;
};

// With NOTIFY_SOCKET the service says READY=1 once its addresses run, WATCHDOG=1 at half
// of WATCHDOG_USEC, RELOADING=1 and READY=1 around a SIGHUP and STOPPING=1 at the end;
// with JOURNAL_STREAM naming its output, each line carries the journal's priority: a
// good check info, a failed one an error.
TEST_F(MonitorService, TellsTheServiceManagerAndTheJournal)
{
    NotifySocket manager(files.filePath("notify"));
    ASSERT_TRUE(manager.isBound());
    const quint16 closed = freePort();
    write(config, section("/a") + "[http://127.0.0.1:" + QByteArray::number(closed) + "/down]\n");
    // Standard output and error go to one file, as systemd gives both the journal's stream.
    const QString journal = files.filePath("journal");
    write(journal, {});
    struct stat status = {};
    ASSERT_EQ(::stat(journal.toLocal8Bit().constData(), &status), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NOTIFY_SOCKET", files.filePath("notify"));
    environment.insert("WATCHDOG_USEC", "400000");
    environment.insert("JOURNAL_STREAM", QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino));
    cli.setProcessEnvironment(environment);
    cli.setStandardOutputFile(journal, QIODevice::Append);
    cli.setStandardErrorFile(journal, QIODevice::Append);
    start();

    EXPECT_TRUE(manager.received("READY=1\nSTATUS=monitoring 2 addresses|")) << manager.datagrams().toStdString();
    EXPECT_TRUE(manager.received("WATCHDOG=1|")) << manager.datagrams().toStdString();
    signal(SIGHUP);
    EXPECT_TRUE(manager.received("RELOADING=1|READY=1\nSTATUS=monitoring 2 addresses|"))
        << manager.datagrams().toStdString();
    QByteArray lines;
    EXPECT_TRUE(waitFor([&] { return (lines = readFile(journal)).contains("/down: "); }, 30000)) << lines.toStdString();
    signal(SIGTERM);
    EXPECT_TRUE(manager.received("STOPPING=1|")) << manager.datagrams().toStdString();
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 0);

    lines = readFile(journal);
    EXPECT_TRUE(lines.contains("<6>" + checkLine("/a", kOkay))) << lines.toStdString();
    EXPECT_TRUE(lines.contains("<3>http://127.0.0.1:" + QByteArray::number(closed) + "/down: ")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("<6>ostrel-cli: " + config.toUtf8() + " read, monitoring 2 addresses\n"))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains("<5>ostrel-cli: " + config.toUtf8() + " read again")) << lines.toStdString();
    // Every line has its priority.
    for (const QByteArray &line : lines.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.startsWith('<') && line.at(2) == '>') << line.toStdString();
        }
    }
}

} // namespace
