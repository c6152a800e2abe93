#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

// One run of ostrel-cli (OSTREL_CLI) in the current OSTREL_HOME, with what it printed.
struct CliResult
{
    int status = -1;
    QString out, err;
};

struct CliOptions
{
    QByteArray interruptAt;      // send Ctrl-C once this text has been printed
    bool unprivileged = false;   // as root: run as nobody (65534), so file modes apply
    int timeoutMs = 30000;
    QStringList tracer;          // a program (and its options) that runs the command: strace
    QString netns;               // a network namespace to run in, with its name files (ip netns exec)
};

inline CliResult runCli(const QStringList &args, const CliOptions &options = {})
{
    QString program = QStringLiteral(OSTREL_CLI);
    QStringList arguments = args;
    if (options.unprivileged && ::geteuid() == 0) {
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", program} + args;
        program = QStringLiteral("setpriv");
    }
    if (!options.netns.isEmpty()) {
        arguments = QStringList{"netns", "exec", options.netns, program} + arguments;
        program = QStringLiteral("ip");
    }
    if (!options.tracer.isEmpty()) {
        arguments = options.tracer.mid(1) + QStringList{program} + arguments;
        program = options.tracer.constFirst();
    }
    QProcess cli;
    cli.start(program, arguments);
    EXPECT_TRUE(cli.waitForStarted());
    QByteArray out;
    // A process that has ended has no id: kill(0) would interrupt this whole process group.
    const auto interrupt = [&cli] {
        if (cli.processId() > 0)
            ::kill(pid_t(cli.processId()), SIGINT);
    };
    if (!options.interruptAt.isEmpty()) {
        while (!out.contains(options.interruptAt) && cli.waitForReadyRead(options.timeoutMs))
            out += cli.readAllStandardOutput();
        EXPECT_TRUE(out.contains(options.interruptAt)) << out.toStdString();
        interrupt();
    }
    EXPECT_TRUE(cli.waitForFinished(options.timeoutMs));
    out += cli.readAllStandardOutput();
    return {cli.exitCode(), QString::fromUtf8(out), QString::fromUtf8(cli.readAllStandardError())};
}
