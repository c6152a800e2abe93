// scripts/run-fuzzers.sh (make fuzz) over a build folder of stand-in fuzz targets: small
// scripts that end as libFuzzer does (0 after the run, non-zero after a crash), beside
// the fuzz_*_autogen folders that CMake leaves there.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Target
{
    const char *name;
    int exitStatus;
};

class RunFuzzers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_build.isValid());
        ASSERT_TRUE(QDir(m_build.path()).mkpath("fuzz/fuzz_quiet_autogen"));
    }

    void addTarget(const Target &target)
    {
        QFile program(m_build.filePath(QStringLiteral("fuzz/fuzz_") + target.name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QStringLiteral("#!/bin/sh\n"
                                     "echo \"$@\" > \"$(dirname \"$0\")/%1.args\"\n"
                                     "[ %2 -eq 0 ] || echo '==1==ERROR: AddressSanitizer: heap-buffer-overflow'\n"
                                     "echo 'stat::number_of_executed_units: 1234'\n"
                                     "exit %2\n")
                          .arg(target.name)
                          .arg(target.exitStatus)
                          .toUtf8());
        program.close();
        ASSERT_TRUE(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
    }

    // The script's exit status and what it printed.
    std::pair<int, QString> run()
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"), {QStringLiteral(OSTREL_RUN_FUZZERS), m_build.path(), "1"});
        EXPECT_TRUE(script.waitForFinished(30000));
        return {script.exitCode(), QString::fromUtf8(script.readAll())};
    }

    bool ran(const char *name) const { return QFile::exists(m_build.filePath(QStringLiteral("fuzz/%1.args").arg(name))); }

    QTemporaryDir m_build;
};

TEST_F(RunFuzzers, ACrashingTargetFailsTheRunAndTheOthersStillRun)
{
    addTarget({"crashes", 77});
    addTarget({"quiet", 0});
    const auto [status, output] = run();
    EXPECT_NE(status, 0) << output.toStdString();
    EXPECT_TRUE(ran("crashes") && ran("quiet")) << output.toStdString();
    EXPECT_TRUE(output.contains("==1==ERROR: AddressSanitizer")) << output.toStdString();
    EXPECT_EQ(output.count("stat::number_of_executed_units: 1234"), 2) << output.toStdString();
    EXPECT_FALSE(output.contains("autogen")) << "only the fuzz target programs run\n" << output.toStdString();
}

TEST_F(RunFuzzers, TargetsThatRanThroughPass)
{
    addTarget({"quiet", 0});
    const auto [status, output] = run();
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(ran("quiet"));
    EXPECT_FALSE(output.contains("autogen")) << output.toStdString();
}

TEST_F(RunFuzzers, NoTargetsIsAFailure)
{
    const auto [status, output] = run();
    EXPECT_NE(status, 0) << output.toStdString();
}

} // namespace
