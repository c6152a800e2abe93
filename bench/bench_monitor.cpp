// 100 monitor agents with 1 ms intervals against one loopback HTTP server, each for a
// fixed number of checks, through the registry as the app runs them. Counters: checks
// per second, the most requests of one agent in flight at once as the server saw them
// (must be 1), and resident memory after the first round and after the last (goal: flat).
#include "engines/CServerMonitor.h"
#include "support/HttpFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <fstream>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int kAgents = 100;
constexpr int kChecksPerAgent = 20;

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Counts each agent's checks and cancels it after its last one.
struct CheckCounter : CServerMonitorAgentDelegate
{
    void count(CServerMonitorAgent *agent)
    {
        if (++checks[agent] == kChecksPerAgent) {
            agent->cancelMonitor();
            ++finished;
        }
    }
    void CServerMonitorReceiveUnexpectedResponse(CServerMonitorAgent *agent) override { count(agent); }
    void CServerMonitorConnectionError(CServerMonitorAgent *agent, const QString &) override
    {
        ++errors;
        count(agent);
    }
    void CServerMonitorServerRestored(CServerMonitorAgent *agent) override { count(agent); }
    void CServerMonitorServerOK(CServerMonitorAgent *agent) override { count(agent); }

    std::map<CServerMonitorAgent *, int> checks;
    int finished = 0;
    int errors = 0;
};

// One round: every agent started, run until each has made its checks; false when a
// check failed.
bool runRound(HttpFixture &server, std::vector<std::shared_ptr<CServerMonitorAgent>> &agents)
{
    CheckCounter counter;
    for (int i = 0; i < kAgents; ++i) {
        auto &agent = agents[size_t(i)];
        agent->serverURL = server.url(QStringLiteral("/agent/%1").arg(i));
        agent->secondLength = 1ms;
        agent->monitorTimeInterval = 1;
        agent->monitorTimeout = 10000;
        agent->controller = &counter;
        CServerMonitor::runningMonitor()->addServerMonitorAgent(agent);
    }
    while (counter.finished < kAgents)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return counter.errors == 0;
}

void BM_MonitorAgents(benchmark::State &state)
{
    HttpFixture server;
    server.setAnswer(200, "ok");
    std::vector<std::shared_ptr<CServerMonitorAgent>> agents;
    for (int i = 0; i < kAgents; ++i)
        agents.push_back(std::make_shared<CServerMonitorAgent>());
    double firstRound = 0;
    qint64 elapsedMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!runRound(server, agents)) {
            state.SkipWithError("a check failed");
            break;
        }
        elapsedMs += clock.elapsed();
        if (++rounds == 1)
            firstRound = residentMiB();
    }
    CServerMonitor::runningMonitor()->removeAllMonitor();
    state.counters["checks_per_s"] = double(rounds) * kAgents * kChecksPerAgent * 1000.0 / double(elapsedMs);
    state.counters["max_in_flight_per_agent"] = server.maxInFlightPerPath();
    state.counters["rss_first_round_MiB"] = firstRound;
    state.counters["rss_last_round_MiB"] = residentMiB();
}
BENCHMARK(BM_MonitorAgents)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
