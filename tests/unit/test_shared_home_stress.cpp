// Many processes on one home at once: four add servers, four ping loopback, and the
// history is read alongside. Nothing may be lost and every command must succeed.
#include "core/CDatabaseWrapper.h"
#include "support/IcmpAccess.h"
#include "support/TempHome.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {

constexpr int kLoops = 4;
constexpr int kServersPerLoop = 100;
constexpr int kPingsPerLoop = 50;

// A shell loop of CLI commands; its exit status counts the commands that failed.
QString loopScript(const QString &command, int count)
{
    return QStringLiteral("failed=0; for i in $(seq 1 %1); do %2 >/dev/null 2>&1 || failed=$((failed+1)); done; "
                          "exit $failed")
        .arg(count)
        .arg(command);
}

} // namespace

class SharedHomeStress : public TempHomeTest
{
};

TEST_F(SharedHomeStress, ParallelCommandsLoseNothing)
{
    if (!canOpenIcmpSocket(AF_INET))
        GTEST_SKIP() << "no ICMP socket for this user";
    const QString cli = QStringLiteral("'" OSTREL_CLI "'");
    std::vector<std::unique_ptr<QProcess>> loops;
    const auto startLoop = [&](const QString &command, int count) {
        auto loop = std::make_unique<QProcess>();
        loop->start("sh", {"-c", loopScript(command, count)});
        ASSERT_TRUE(loop->waitForStarted());
        loops.push_back(std::move(loop));
    };
    for (int w = 0; w < kLoops; ++w) {
        startLoop(cli + QStringLiteral(" servers add s%1-$i").arg(w), kServersPerLoop);
        startLoop(cli + QStringLiteral(" ping 127.0.0.1 --count 1"), kPingsPerLoop);
    }
    // The history alongside: run until the writers are done.
    int historyRuns = 0;
    const auto writersRunning = [&] {
        QCoreApplication::processEvents();   // lets the loops' ends be noticed
        return std::any_of(loops.begin(), loops.end(), [](const auto &l) { return l->state() != QProcess::NotRunning; });
    };
    while (writersRunning()) {
        QProcess history;
        history.start(OSTREL_CLI, {"history"});
        ASSERT_TRUE(history.waitForFinished(30000));
        EXPECT_EQ(history.exitCode(), 0) << history.readAllStandardError().toStdString();
        ++historyRuns;
        QThread::msleep(200);   // leaves the cores mostly to the writers
    }
    for (const auto &loop : loops) {
        ASSERT_EQ(loop->state(), QProcess::NotRunning);
        EXPECT_EQ(loop->exitCode(), 0) << "commands failed in: " << loop->arguments().last().toStdString();
    }
    EXPECT_GT(historyRuns, 0);

    const QJsonObject servers = QJsonDocument::fromJson(readFile(home() + "/server_list.json"))
                                    .object().value("server_list").toObject();
    EXPECT_EQ(servers.size(), kLoops * kServersPerLoop);

    const auto tasks = CDatabaseWrapper::taskItemList();
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->size(), size_t(kLoops * kPingsPerLoop));
    for (const auto &task : *tasks) {
        ASSERT_FALSE(task->strLogFileName.isEmpty());
        EXPECT_TRUE(QFile::exists(task->logfilePath()));
    }
    // Launched together on a fresh home, the commands recorded the build once.
    SQLite::Database db((home() + "/Documents/ostrel.db").toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM version_tab").getInt(), 1);
    EXPECT_EQ(QDir(home() + "/Documents/.log").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              kLoops * kPingsPerLoop);
}
