#pragma once

#include "platform/ui/CPortScanProgressUI.h"
#include "platform/ui/CToolSessionUI.h"
#include "platform/ui/CWhoisServerFieldUI.h"
#include "JsonLines.h"

#include <QEventLoop>
#include <QObject>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

class CToolViewController;
class ConsoleToolRun;
class SignalNotifier;

// A tool screen's view role on a terminal: the transcript goes to standard output as it
// grows, in the form of the log file (one line per line); the rest of the screen has no
// console form.
class ConsoleToolSession : public CToolTranscriptUI
{
public:
    void setHost(const QString &host) { m_host = host; }
    // With --json the transcript and the progress line stay off the terminal.
    void setMuted(bool muted) { m_muted = muted; }

    QString hostText() const override { return m_host; }
    void setHostText(const QString &text) override { m_host = text; }
    void setTranscriptText(const QString &text) override { print(text); }
    void appendTranscriptText(const QString &text) override { print(text); }

    // Ends the output with a line break when the transcript did not.
    void finish();
    // A one-line progress on standard error when it is a terminal (nothing otherwise),
    // replaced by the next one and cleared before transcript text is printed.
    void showProgressLine(const QString &text);
    void clearProgressLine();
    // Whether a progress line would be shown: its text need not be made otherwise.
    bool showsProgress() const { return !m_muted && m_progressToTerminal; }

private:
    void print(const QString &text);

    QString m_host;
    bool m_endsWithNewline = true;
    bool m_progressShown = false;
    bool m_muted = false;
    // Asked once: a port scan shows a progress line per probe.
    const bool m_progressToTerminal = ::isatty(STDERR_FILENO) == 1;
};

// The port scan screen's own parts on a terminal: the port list from the command line and
// the port being probed as the progress line, until the run's statistics end the scan.
class ConsolePortScanUI : public CPortScanProgressUI
{
public:
    ConsolePortScanUI(ConsoleToolRun &run, const QString &ports);
    QString portText() const override { return m_ports; }
    void setPortText(const QString &text) override { m_ports = text; }
    void setCurrentPortText(const QString &text) override;
    void setOpenPortsText(const QString &text) override { m_openPorts = text; }
    // Only the progress line shows them.
    bool showsScanProgress() const override { return m_session.showsProgress(); }
    void showProgress(const QString &text) override { m_session.showProgressLine(text); }
    void hideProgress() override { m_session.clearProgressLine(); }

private:
    ConsoleToolSession &m_session;
    QString m_ports;
    QString m_openPorts;
    bool m_scanEnded = false;
};

// The whois server on a terminal: the --server option.
class ConsoleWhoisServerUI : public CWhoisServerFieldUI
{
public:
    explicit ConsoleWhoisServerUI(const QString &server) : m_server(server) {}
    QString serverText() const override { return m_server; }
    void setServerText(const QString &text) override { m_server = text; }

private:
    QString m_server;
};

// One run of a tool screen from the command line: starts it with a host, then runs the
// event loop until the run has gone idle (by itself, by stop(), or by Ctrl-C) and its
// last lines are printed.
class ConsoleToolRun : public QObject
{
public:
    explicit ConsoleToolRun(std::shared_ptr<CToolViewController> tool);
    ~ConsoleToolRun() override;

    // Loads the screen and presses Start. False when the run did not start (its alert
    // has said why). `prepare` acts on the loaded screen with its host before Start
    // (the monitor's settings); false from it leaves without starting.
    bool start(const QString &host, bool addToServerList, const std::function<bool()> &prepare = {});
    // Loads and shows a screen that holds a stored task; a task without a log starts at
    // once. False when it did not start.
    bool startStoredTask();
    // As the Stop button; reason is the summary's exit reason.
    void stop(const char *reason = "stopped");
    void waitUntilIdle();
    // Whether the run was stopped (by stop() or Ctrl-C) rather than ending by itself.
    bool wasStopped() const { return m_stopped; }
    ConsoleToolSession &session() { return m_session; }

    // Hears each structured result of the run.
    void listen(std::function<void(const CToolEvent &)> listener);
    // --json: the run's events go to output in place of the transcript (several runs may
    // share one); null for the transcript.
    void setJsonOutput(std::shared_ptr<JsonRunOutput> output);
    // Gives back the command's exit status; with --json the summary line is printed
    // first: the count of each kind of event, the run's statistics, the exit reason.
    int report(int status) const;

private:
    void watchInterrupt();

    std::shared_ptr<CToolViewController> m_tool;
    ConsoleToolSession m_session;
    QEventLoop m_loop;
    bool m_ended = false;
    bool m_stopped = false;
    const char *m_stopReason = nullptr;
    std::shared_ptr<JsonRunOutput> m_json;   // with --json only
    std::vector<std::function<void(const CToolEvent &)>> m_listeners;
    std::unique_ptr<SignalNotifier> m_interrupt;   // Ctrl-C, while waiting
};
