// The task store opens and closes its file around every operation; these figures show
// what that costs for one insert and for listing a long history.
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
        CDatabaseWrapper::initAppVersion(QStringLiteral("bench"), QStringLiteral("1"));
        if (tasks == 0)
            return;
        // Filled through one connection so that setting up 10,000 rows stays quick; the
        // rows are the same as insertTaskItem writes.
        CTaskItem model;
        model.updateTaskURL(QStringLiteral("host.example.org"));
        model.nTaskType = TaskTypePing;
        CDatabaseWrapper::insertTaskItem(model);
        SQLite::Database db(CDatabaseWrapper::databasePath().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(db);
        for (int i = 1; i < tasks; ++i)
            db.exec("INSERT INTO task_tab (task_url, task_port, task_type, task_status, task_datatime, "
                    "task_param2, task_param3) SELECT task_url, task_port, task_type, task_status, "
                    "task_datatime, task_param2, task_param3 FROM task_tab WHERE task_id = 1");
        transaction.commit();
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

} // namespace
