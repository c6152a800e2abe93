#pragma once

#include "MonitorConfig.h"
#include "ServiceNotifier.h"

#include <QEventLoop>
#include <QObject>
#include <map>
#include <memory>
#include <optional>

struct CToolEvent;
class JsonRunOutput;
class MonitorMetrics;
class SignalNotifier;
struct MonitorRun;

// `ostrel-cli monitor --config FILE`: every address of the file checked by a monitor run
// of its own, one line per check on standard output (the address and the event, with
// the journal's priority when systemd runs it), the metrics served when asked, until
// SIGINT or SIGTERM. SIGHUP reads the file again: added addresses start, removed ones
// stop, changed ones start again with their new settings, the others go on untouched;
// a file with a mistake changes nothing and the log says why.
class MonitorService : public QObject
{
public:
    // The exit status: 2 for a bad file (before anything is stored or bound), 1 when the
    // metrics cannot be served, else 0 once stopped.
    static int run(const QString &path, const std::optional<QString> &metricsAt, bool json);

private:
    struct Monitored;

    MonitorService(QString path, std::unique_ptr<MonitorMetrics> metrics, std::shared_ptr<JsonRunOutput> json);
    ~MonitorService() override;

    // Brings the running set to the entries; false when one of them did not start (the
    // log says which).
    bool apply(const std::vector<MonitorEntry> &entries);
    bool startEntry(const MonitorEntry &entry);
    void stopEntry(QString address);
    void stopAll();
    void reload();
    void printCheck(const CToolEvent &check) const;
    QString running() const;       // "monitoring 2 addresses"
    QByteArray status() const;     // the same for the service manager

    const QString m_path;
    std::unique_ptr<MonitorMetrics> m_metrics;
    std::shared_ptr<JsonRunOutput> m_json;
    std::map<QString, std::unique_ptr<Monitored>> m_running;   // by shown address
    ServiceNotifier m_manager;
    std::unique_ptr<SignalNotifier> m_signals;
    QEventLoop m_loop;
    const char *m_stopReason = nullptr;
};
