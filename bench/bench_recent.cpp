// Removing many ticked tasks from the recent list: the rows go in one transaction with
// their log folders, against the same tasks removed one store operation at a time.
#include "BenchHistory.h"
#include "core/CDatabaseWrapper.h"
#include "screens/CRecentTaskViewController.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A fresh home with `removed` tasks that have a log, plus three more that stay.
TaskList prepareHome(QTemporaryDir &dir, int removed)
{
    qputenv("OSTREL_HOME", dir.path().toUtf8());
    fillHistory(removed + 3);
    TaskList tasks = CDatabaseWrapper::taskItemList().value_or(TaskList{});
    tasks.resize(size_t(removed));
    for (const auto &task : tasks) {
        task->makeLogFileName();
        task->writeLogFile(QByteArrayLiteral("log\n"));
    }
    return tasks;
}

template <typename Remove>
void runRemoval(benchmark::State &state, Remove remove)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const TaskList tasks = prepareHome(dir, int(state.range(0)));
        state.ResumeTiming();
        remove(tasks);
        state.PauseTiming();
        if (CDatabaseWrapper::taskItemList().value_or(TaskList{}).size() != 3)
            state.SkipWithError("the removal left the wrong tasks");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RemoveTickedTasks(benchmark::State &state)
{
    runRemoval(state, [](const TaskList &tasks) { CRecentTaskViewController::removeTasks(tasks); });
}
BENCHMARK(BM_RemoveTickedTasks)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The yardstick: one store operation (open, delete, close) per task.
void BM_RemoveTasksOneByOne(benchmark::State &state)
{
    runRemoval(state, [](const TaskList &tasks) {
        for (const auto &task : tasks) {
            task->removeLogFolder();
            CDatabaseWrapper::removeTaskItemWithID(task->nTaskID);
        }
    });
}
BENCHMARK(BM_RemoveTasksOneByOne)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
