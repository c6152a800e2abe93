// LAN records and vendor table: the vendor table load at engine start, a rescan merging
// 254 device reports into a network of 254 devices, and the archive of a 254-device
// network written and read back.
#include "lan/CNetworkNode.h"
#include "lan/CVendorTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDevices = 254;

DeviceNodePtr report(int host, const QDateTime &seen)
{
    auto node = std::make_shared<CNetDeviceNode>();
    node->ipAddress = QStringLiteral("192.168.1.%1").arg(host);
    node->macAddress = QStringLiteral("00:1A:2B:00:00:%1").arg(host, 2, 16, QLatin1Char('0')).toUpper();
    node->vendor = QStringLiteral("Ayecom Technology Co., Ltd.");
    node->names.dnsName = QStringLiteral("host%1").arg(host);
    node->lastReloadTime = seen;
    return node;
}

// A network of 254 devices, reported in an order that is not the address order.
CNetworkNode fullNetwork()
{
    CNetworkNode network;
    network.ssid = QStringLiteral("Home");
    network.bSSID = QStringLiteral("a0:b1:c2:d3:e4:f5");
    network.networkCurrentLocalIP = QStringLiteral("192.168.1.23");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < kDevices; ++i)
        network.replaceOrAddNode(report((i * 97) % kDevices + 1, now));
    return network;
}

void BM_VendorTableLoad(benchmark::State &state)
{
    qsizetype entries = 0;
    for (auto _ : state) {
        const CVendorTable table = CVendorTable::load();
        entries = table.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_VendorTableLoad)->Unit(benchmark::kMillisecond);

void BM_MergeRescanOf254(benchmark::State &state)
{
    const CNetworkNode base = fullNetwork();
    for (auto _ : state) {
        state.PauseTiming();
        CNetworkNode network = base;
        for (DeviceNodePtr &node : network.nodeArr)
            node = std::make_shared<CNetDeviceNode>(*node);
        network.deActiveAllNodes();
        const QDateTime later = QDateTime::currentDateTimeUtc();
        std::vector<DeviceNodePtr> reports;
        for (int host = 1; host <= kDevices; ++host)
            reports.push_back(report(host, later));
        state.ResumeTiming();
        for (const DeviceNodePtr &node : reports)
            benchmark::DoNotOptimize(network.replaceOrAddNode(node));
    }
}
BENCHMARK(BM_MergeRescanOf254)->Unit(benchmark::kMicrosecond);

void BM_ArchiveWrite254(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("OSTREL_HOME", home.path().toUtf8());
    const CNetworkNode network = fullNetwork();
    for (auto _ : state)
        benchmark::DoNotOptimize(network.coverSaveToFile());
    state.counters["bytes"] = double(network.encodeWithCoder().size());
    qunsetenv("OSTREL_HOME");
}
BENCHMARK(BM_ArchiveWrite254)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead254(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("OSTREL_HOME", home.path().toUtf8());
    const CNetworkNode network = fullNetwork();
    network.coverSaveToFile();
    for (auto _ : state) {
        const NetworkNodePtr read = CNetworkNode::loadSavedFile(network.bSSID);
        if (!read || read->totalNodeCount() != kDevices)
            state.SkipWithError("the archive did not read back");
        benchmark::DoNotOptimize(read);
    }
    qunsetenv("OSTREL_HOME");
}
BENCHMARK(BM_ArchiveRead254)->Unit(benchmark::kMillisecond);

} // namespace
