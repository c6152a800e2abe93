// The task store opens and closes its file around every operation; these figures show
// what that costs for one insert and for listing a long history.
#include "BenchHistory.h"
#include "core/CDatabaseWrapper.h"

#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

namespace {

// A fresh home per benchmark, holding `tasks` stored tasks.
struct BenchHome
{
    explicit BenchHome(int tasks)
    {
        qputenv("OSTREL_HOME", dir.path().toUtf8());
        fillHistory(tasks);
    }
    QTemporaryDir dir;
};

void BM_InsertOneTask(benchmark::State &state)
{
    BenchHome home(0);
    for (auto _ : state) {
        auto task = CDatabaseWrapper::insertTaskItemWithURL(QStringLiteral("10.0.0.1"), QString(),
                                                            TaskTypePing, TaskStatusRunning, {});
        benchmark::DoNotOptimize(task);
    }
}
BENCHMARK(BM_InsertOneTask)->Unit(benchmark::kMicrosecond);

void BM_TaskItemList(benchmark::State &state)
{
    BenchHome home(int(state.range(0)));
    for (auto _ : state) {
        auto tasks = CDatabaseWrapper::taskItemList();
        benchmark::DoNotOptimize(tasks);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TaskItemList)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The yardstick for the list above: SQLite alone reading the same rows in the same
// order, every column as text, through a fresh connection as the store opens one.
void BM_SqliteSelectSameRows(benchmark::State &state)
{
    BenchHome home(int(state.range(0)));
    for (auto _ : state) {
        SQLite::Database db(CDatabaseWrapper::databasePath().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement query(db, "SELECT * FROM \"task_tab\"");
        size_t bytes = 0;
        while (query.executeStep()) {
            for (int column = 0; column < query.getColumnCount(); ++column)
                bytes += query.getColumn(column).getString().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SqliteSelectSameRows)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
