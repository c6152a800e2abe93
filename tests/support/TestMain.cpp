// The test main owns the application object that Qt's event loop, timers, file
// watchers and the Qt Quick scene need.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickStyle>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The tests name their namespaces after their process ("olan1234-gw", "ostrel-dns-1234").
// A test process that was killed never ran its tear-down: its namespaces, the servers
// running in them and their files are removed here, once their process is gone.
void removeNamespacesOfGoneTests()
{
    if (::geteuid() != 0)
        return;
    static const QRegularExpression testName(QStringLiteral("^((?:olan|ostrel-[a-z-]*?)(\\d+))(?:-.*)?$"));
    const QStringList names = QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = testName.match(name);
        if (!match.hasMatch() || QFile::exists(QStringLiteral("/proc/") + match.captured(2)))
            continue;
        QProcess pids;
        pids.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("pids"), name});
        pids.waitForFinished();
        for (const QByteArray &pid : pids.readAllStandardOutput().split('\n'))
            if (!pid.isEmpty())
                ::kill(pid.toInt(), SIGKILL);
        QProcess::execute(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("del"), name});
        QDir(QStringLiteral("/etc/netns/") + name).removeRecursively();
        const QDir run(QStringLiteral("/run"));
        for (const QString &pidFile : run.entryList({match.captured(1) + QStringLiteral("-*.pid")}, QDir::Files))
            QFile::remove(run.filePath(pidFile));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // No test sweeps or wakes the machine's network, also when run without CTest.
    qputenv("OSTREL_TEST_GUARD", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    removeNamespacesOfGoneTests();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
