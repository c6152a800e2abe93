// Sequential port probes against closed loopback ports: the probe object on the Qt event
// loop beside a plain C non-blocking connect/poll loop over the same ports, in one run.
// Counters: probes per second of each and their ratio (probe object / C loop).
#include "ConnectOnce.h"
#include "engines/CPortScanWrapper.h"

#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int kPorts = 500;

// Loopback ports above 40000 that refuse a connection now.
std::vector<uint16_t> closedPorts()
{
    std::vector<uint16_t> ports;
    for (uint16_t port = 40000; ports.size() < kPorts && port < 65535; ++port) {
        if (!connectOnce(port, CPortScanWrapper::kTimeoutMs))
            ports.push_back(port);
    }
    return ports;
}

// Starts the next probe from each outcome, as the port scan screen does.
class SequentialScan : public CPortScanWrapperDelegate
{
public:
    explicit SequentialScan(const std::vector<uint16_t> &ports) : m_ports(ports) {}
    void run()
    {
        m_next = 0;
        probeNext();
        m_loop.exec();
    }

private:
    void didConnectPort() override { probeNext(); }
    void didFailedToConnectPort(const QString &) override { probeNext(); }
    void probeNext()
    {
        if (m_next == m_ports.size()) {
            m_loop.quit();
            return;
        }
        m_probe.scanHost(QStringLiteral("127.0.0.1"), m_ports[m_next++]);
    }

    const std::vector<uint16_t> &m_ports;
    CPortScanWrapper m_probe{this};
    QEventLoop m_loop;
    size_t m_next = 0;
};

void BM_PortProbeSequential(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<uint16_t> ports = closedPorts();
    SequentialScan scan(ports);
    Clock::duration cTime{}, qtTime{};
    int64_t rounds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (uint16_t port : ports)
            benchmark::DoNotOptimize(connectOnce(port, CPortScanWrapper::kTimeoutMs));
        const auto middle = Clock::now();
        scan.run();
        qtTime += Clock::now() - middle;
        cTime += middle - start;
        ++rounds;
    }
    const double probes = double(rounds) * double(ports.size());
    const double cRate = probes / std::chrono::duration<double>(cTime).count();
    const double qtRate = probes / std::chrono::duration<double>(qtTime).count();
    state.counters["c_loop_per_s"] = cRate;
    state.counters["probe_per_s"] = qtRate;
    state.counters["ratio"] = qtRate / cRate;
}
BENCHMARK(BM_PortProbeSequential)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
