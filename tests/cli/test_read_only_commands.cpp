// The commands that only read keep no watch on the app home's files: nothing in them
// listens for changes, and the kernel makes the process wait at exit to tear a watch down.
#include "support/CliProcess.h"
#include "support/TempHome.h"

#include <QStandardPaths>
#include <QTcpServer>

namespace {

class ReadOnlyCommands : public TempHomeTest
{
};

TEST_F(ReadOnlyCommands, StartNoFileWatch)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    // A task to show, stored by a real run: a scan of one closed loopback port.
    uint16_t closed = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closed = server.serverPort();
    }
    runCli({"portscan", "127.0.0.1", QString::number(closed)});

    const QString trace = home() + QStringLiteral("/trace");
    CliOptions traced;
    traced.tracer = {"strace", "-f", "-e", "trace=inotify_init,inotify_init1", "-o", trace};
    const QStringList commands[] = {{"history"}, {"history", "show", "1"}, {"servers", "list"}, {"networks"}};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        EXPECT_EQ(runCli(command, traced).status, 0);
        const QByteArray calls = readFile(trace);
        EXPECT_TRUE(calls.contains("exited with 0")) << calls.constData();   // traced for real
        EXPECT_FALSE(calls.contains("inotify_init")) << calls.constData();
    }
}

} // namespace
