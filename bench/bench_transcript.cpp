// A long ping run: 100,000 transcript lines through the Ping screen's logic, its Qt Quick
// adapter and the real page offscreen (log file included). Appending must cost the same
// per line at the end as at the start, and memory must grow only with the text.
#include "adapters/QmlAppShell.h"
#include "core/CAppDelegate.h"
#include "core/CRootViewController.h"
#include "screens/CToolViewController.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int kLines = 100000;
constexpr int kMeasured = 10000;

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void BM_TranscriptAppend(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("OSTREL_HOME", home.path().toUtf8());
    CAppDelegate delegate;
    QmlAppShell shell(QmlAppShell::Layout::Phone);
    delegate.didFinishLaunching(&shell);
    CRootViewController *menu = delegate.rootViewController();
    menu->didSelectRowAtIndex(0);
    auto screen = std::dynamic_pointer_cast<CToolViewController>(menu->heldScreen(toolFeature(TaskTypePing)));
    if (!screen) {
        state.SkipWithError("the Ping screen did not open");
        return;
    }
    const QString line = QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=%1 ttl=64 time=0.045 ms");

    for (auto _ : state) {
        const double rssBefore = residentMegabytes();
        qint64 textBytes = 0;
        QElapsedTimer clock;
        qint64 firstNs = 0, lastNs = 0;
        for (int i = 0; i < kLines; ++i) {
            if (i == 0 || i == kLines - kMeasured)
                clock.start();
            const QString text = line.arg(i);
            textBytes += 2 * (text.size() + 2);
            screen->addResultString(text);
            // Frames are drawn as the app would draw them while lines keep coming.
            if (i % 100 == 99)
                QCoreApplication::processEvents();
            if (i == kMeasured - 1)
                firstNs = clock.nsecsElapsed();
        }
        lastNs = clock.nsecsElapsed();
        state.counters["first_10k_us_per_line"] = double(firstNs) / kMeasured / 1000.0;
        state.counters["last_10k_us_per_line"] = double(lastNs) / kMeasured / 1000.0;
        state.counters["rss_growth_MB"] = residentMegabytes() - rssBefore;
        state.counters["text_MB_utf16"] = double(textBytes) / (1024.0 * 1024.0);
    }
    screen->viewWillDisappear();
}
BENCHMARK(BM_TranscriptAppend)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
