#include "ConsoleToolSession.h"

#include "CliApp.h"
#include "SignalNotifier.h"
#include "TerminalText.h"
#include "Common/LocalizedStrings.h"
#include "screens/CToolViewController.h"

#include <csignal>
#include <cstdio>

void ConsoleToolSession::print(const QString &text)
{
    if (text.isEmpty() || m_muted)
        return;
    clearProgressLine();
    // Stored names and servers' answers reach the terminal escaped.
    const QByteArray bytes = TerminalText::escaped(text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    m_endsWithNewline = bytes.endsWith('\n');
}

void ConsoleToolSession::finish()
{
    clearProgressLine();
    if (!m_endsWithNewline)
        print(QStringLiteral("\n"));
}

void ConsoleToolSession::showProgressLine(const QString &text)
{
    if (!showsProgress())
        return;
    const QByteArray line = "\r\033[K" + TerminalText::line(text).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    m_progressShown = true;
}

void ConsoleToolSession::clearProgressLine()
{
    if (!m_progressShown)
        return;
    std::fputs("\r\033[K", stderr);
    m_progressShown = false;
}

ConsolePortScanUI::ConsolePortScanUI(ConsoleToolRun &run, const QString &ports)
    : m_session(run.session()), m_ports(ports)
{
    run.listen([this](const CToolEvent &event) { m_scanEnded = m_scanEnded || event.kind == u"statistics"; });
}

void ConsolePortScanUI::setCurrentPortText(const QString &text)
{
    // After the scan the report on standard output says the rest.
    if (m_scanEnded)
        m_session.clearProgressLine();
    else if (m_session.showsProgress())
        m_session.showProgressLine(LocalizedStrings::text(QStringLiteral("PortScanView_Current_Port_Key"))
                                   + QStringLiteral(": ") + text + QStringLiteral("  ") + m_openPorts);
}

ConsoleToolRun::ConsoleToolRun(std::shared_ptr<CToolViewController> tool) : m_tool(std::move(tool))
{
    m_tool->setTranscriptUI(&m_session);
    // The stores are opened once the run's input has been accepted: bad input touches no file.
    m_tool->setInputAcceptedHandler([] { CliApp::launch(); });
    // The last lines of a stopped run are queued before this, so they print first.
    m_tool->setRunEndHandler([this] {
        m_ended = true;
        QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
}

ConsoleToolRun::~ConsoleToolRun()
{
    m_tool->viewWillDisappear();
    m_tool->setRunEndHandler({});
}

bool ConsoleToolRun::start(const QString &host, bool addToServerList, const std::function<bool()> &prepare)
{
    m_tool->viewDidLoad();
    m_session.setHost(host);
    if (prepare && !prepare())
        return false;
    if (addToServerList)
        m_tool->addServerListCheckBtnClicked();
    m_tool->doneButtonClick();
    return m_tool->runState() == CToolViewController::RunState::Running;
}

bool ConsoleToolRun::startStoredTask()
{
    CliApp::launch();
    m_tool->viewDidLoad();
    m_tool->viewDidAppear();
    return m_tool->runState() == CToolViewController::RunState::Running;
}

void ConsoleToolRun::stop(const char *reason)
{
    if (m_tool->runState() != CToolViewController::RunState::Running)
        return;
    m_stopped = true;
    m_stopReason = reason;
    m_tool->doneButtonClick();
}

void ConsoleToolRun::watchInterrupt()
{
    if (!m_interrupt)
        m_interrupt = std::make_unique<SignalNotifier>(std::initializer_list<int>{SIGINT},
                                                       [this](int) { stop("interrupted"); });
}

void ConsoleToolRun::waitUntilIdle()
{
    if (!m_ended) {
        watchInterrupt();
        m_loop.exec();
    }
    m_session.finish();
}

void ConsoleToolRun::listen(std::function<void(const CToolEvent &)> listener)
{
    if (m_listeners.empty()) {
        m_tool->setEventObserver([this](const CToolEvent &event) {
            for (const auto &each : m_listeners)
                each(event);
        });
    }
    m_listeners.push_back(std::move(listener));
}

void ConsoleToolRun::setJsonOutput(std::shared_ptr<JsonRunOutput> output)
{
    m_json = std::move(output);
    m_session.setMuted(m_json != nullptr);
    if (m_json)
        listen([json = m_json.get()](const CToolEvent &event) { json->event(event); });
}

int ConsoleToolRun::report(int status) const
{
    if (m_json)
        m_json->summary(m_stopReason ? m_stopReason : m_tool->runEndReason());
    return status;
}
