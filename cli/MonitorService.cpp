#include "MonitorService.h"

#include "JournalLog.h"
#include "JsonLines.h"
#include "MonitorMetrics.h"
#include "MonitorRun.h"
#include "SignalNotifier.h"
#include "TerminalText.h"
#include "Common/LocalizedStrings.h"
#include "engines/CServerMonitor.h"

#include <csignal>
#include <cstdio>

namespace {

struct EventLine
{
    const char *event;
    const char *messageKey;
    JournalLog::Priority priority;
};

// A check's line: the journal shows failures as warnings and errors, the rest as info.
const EventLine kEventLines[] = {
    {"ok", CServerMonitor::kOkayKey, JournalLog::Info},
    {"restored", CServerMonitor::kRestoredKey, JournalLog::Notice},
    {"unexpected", CServerMonitor::kUnexpectedKey, JournalLog::Warning},
    {"error", CServerMonitor::kFailedKey, JournalLog::Error},
};

// The service's own lines on standard error: what it runs, and a refused reload.
void log(JournalLog::Priority priority, const QString &text)
{
    std::fprintf(stderr, "%sostrel-cli: %s\n", JournalLog::prefix(stderr, priority).constData(),
                 qPrintable(TerminalText::line(text)));
    std::fflush(stderr);
}

} // namespace

struct MonitorService::Monitored
{
    MonitorEntry entry;
    MonitorRun monitor{true};   // beside the others: each address has an agent of its own
};

int MonitorService::run(const QString &path, const std::optional<QString> &metricsAt, bool json)
{
    const MonitorConfig config = MonitorConfig::read(path);
    if (!config.error.isEmpty()) {
        JsonLines::printProblem(config.error);
        return 2;
    }
    int status = 0;
    std::unique_ptr<MonitorMetrics> metrics;
    if (metricsAt && !(metrics = MonitorMetrics::listenAt(*metricsAt, &status)))
        return status;
    MonitorService service(path, std::move(metrics), json ? std::make_shared<JsonRunOutput>() : nullptr);
    if (!service.apply(config.entries))
        return 2;
    log(JournalLog::Info, QStringLiteral("%1 read, %2").arg(path, service.running()));
    service.m_manager.notify("READY=1\n" + service.status());
    service.m_loop.exec();
    service.m_manager.notify("STOPPING=1");
    service.stopAll();
    if (service.m_json)
        service.m_json->summary(service.m_stopReason);
    return 0;
}

MonitorService::MonitorService(QString path, std::unique_ptr<MonitorMetrics> metrics,
                               std::shared_ptr<JsonRunOutput> json)
    : m_path(std::move(path)), m_metrics(std::move(metrics)), m_json(std::move(json))
{
    const auto received = [this](int number) {
        if (number == SIGHUP)
            return reload();
        m_stopReason = "interrupted";
        m_loop.quit();
    };
    m_signals = std::make_unique<SignalNotifier>(std::initializer_list<int>{SIGHUP, SIGINT, SIGTERM}, received);
}

MonitorService::~MonitorService()
{
    stopAll();
}

void MonitorService::stopAll()
{
    if (!m_stopReason)
        m_stopReason = "stopped";
    while (!m_running.empty())
        stopEntry(m_running.begin()->first);
}

bool MonitorService::apply(const std::vector<MonitorEntry> &entries)
{
    std::map<QString, const MonitorEntry *> wanted;
    for (const MonitorEntry &entry : entries)
        wanted[MonitorRun::shownAddress(entry.host)] = &entry;
    // Removed, or changed: a run keeps the settings it started with.
    QStringList stale;
    for (const auto &[address, monitored] : m_running) {
        const auto found = wanted.find(address);
        if (found == wanted.end() || found->second->host != monitored->entry.host
            || !(found->second->settings == monitored->entry.settings))
            stale += address;
    }
    for (const QString &address : stale)
        stopEntry(address);
    // In the order of the file.
    bool allStarted = true;
    for (const MonitorEntry &entry : entries) {
        if (!m_running.count(MonitorRun::shownAddress(entry.host)))
            allStarted = startEntry(entry) && allStarted;
    }
    return allStarted;
}

bool MonitorService::startEntry(const MonitorEntry &entry)
{
    auto monitored = std::make_unique<Monitored>();
    monitored->entry = entry;
    ConsoleToolRun &run = monitored->monitor.run;
    run.setJsonOutput(m_json);
    if (!m_json) {
        run.session().setMuted(true);   // the lines of the checks say more, with the address
        run.listen([this](const CToolEvent &event) {
            if (event.kind == u"check")
                printCheck(event);
        });
    }
    if (m_metrics)
        monitored->monitor.reportTo(*m_metrics, entry.host);
    if (monitored->monitor.start(entry.host, false, entry.settings) != 0) {
        log(JournalLog::Error, QStringLiteral("%1:%2: %3 did not start").arg(m_path).arg(entry.line).arg(entry.host));
        return false;
    }
    m_running[MonitorRun::shownAddress(entry.host)] = std::move(monitored);
    return true;
}

void MonitorService::stopEntry(QString address)
{
    const auto found = m_running.find(address);
    if (found == m_running.end())
        return;
    found->second->monitor.run.stop(m_stopReason ? m_stopReason : "reloaded");
    found->second->monitor.run.waitUntilIdle();
    m_running.erase(found);
    if (m_metrics && !m_stopReason)
        m_metrics->forget(address);
}

void MonitorService::reload()
{
    m_manager.notify("RELOADING=1");
    const MonitorConfig config = MonitorConfig::read(m_path);
    if (!config.error.isEmpty())
        log(JournalLog::Error, QStringLiteral("not read again, the %1 addresses running go on: %2")
                                   .arg(m_running.size())
                                   .arg(config.error));
    else if (apply(config.entries))
        log(JournalLog::Notice, QStringLiteral("%1 read again, %2").arg(m_path, running()));
    m_manager.notify("READY=1\n" + status());
}

void MonitorService::printCheck(const CToolEvent &check) const
{
    const QString event = check.value(QStringLiteral("event")).toString();
    for (const EventLine &line : kEventLines) {
        if (event != QLatin1String(line.event))
            continue;
        QString text = check.value(QStringLiteral("url")).toString() + QStringLiteral(": ")
            + LocalizedStrings::text(QString::fromLatin1(line.messageKey));
        if (const QString error = check.value(QStringLiteral("error")).toString(); !error.isEmpty())
            text += QStringLiteral(" (%1)").arg(error);
        std::fprintf(stdout, "%s%s\n", JournalLog::prefix(stdout, line.priority).constData(),
                     qPrintable(TerminalText::line(text)));
        std::fflush(stdout);
    }
}

QString MonitorService::running() const
{
    const size_t count = m_running.size();
    return QStringLiteral("monitoring %1 %2").arg(count).arg(count == 1 ? "address" : "addresses");
}

QByteArray MonitorService::status() const
{
    return "STATUS=" + running().toUtf8();
}
