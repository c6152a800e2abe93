#include "CliHistory.h"

#include "CliApp.h"
#include "CliTools.h"
#include "CliUsage.h"
#include "JsonRecords.h"
#include "TerminalText.h"
#include "core/CAlertViewManager.h"
#include "screens/CRecentTaskViewController.h"
#include "screens/CToolViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

void fail(const QString &message)
{
    JsonLines::printProblem(message);
}

// The task IDs of the arguments, each a positive number of a stored task; nothing when
// any is not (after saying which).
std::optional<TaskList> tasksWithIDs(const QStringList &ids, const TaskList &stored)
{
    TaskList found;
    for (const QString &text : ids) {
        bool number = false;
        const qint64 id = text.toLongLong(&number);
        if (!number || id <= 0) {
            fail(QStringLiteral("\"%1\" is not a task ID (a positive number from \"ostrel-cli history\")").arg(text));
            return std::nullopt;
        }
        const auto task = std::find_if(stored.begin(), stored.end(), [id](const auto &t) { return t->nTaskID == id; });
        if (task == stored.end()) {
            fail(QStringLiteral("no task with ID %1").arg(id));
            return std::nullopt;
        }
        if (std::find(found.begin(), found.end(), *task) == found.end())
            found.push_back(*task);
    }
    return found;
}

void printLog(const QByteArray &log)
{
    const QByteArray text = TerminalText::escaped(QString::fromUtf8(log)).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    if (!text.endsWith('\n'))
        std::fputc('\n', stdout);
}

void printRemoved(const TaskList &tasks)
{
    for (const auto &task : tasks)
        std::printf("removed task %lld\n", static_cast<long long>(task->nTaskID));
}

// The task's log; with json its fields and the log text as one object.
int show(const CTaskItem &task, bool json)
{
    QFile log(task.storedLogPath());
    if (task.storedLogPath().isEmpty() || !log.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("task %1 has no log").arg(task.nTaskID));
        return 1;
    }
    if (json)
        JsonLines::print(JsonRecords::task(task).add("log", QString::fromUtf8(log.readAll())));
    else
        printLog(log.readAll());
    return 0;
}

int rerun(const std::shared_ptr<CTaskItem> &task)
{
    const auto tool = std::dynamic_pointer_cast<CToolViewController>(CRecentTaskViewController::taskScreen(task));
    if (!tool) {
        fail(QStringLiteral("task %1 has no tool to run it again").arg(task->nTaskID));
        return 1;
    }
    return CliTools::rerun(tool);
}

// Ticks the tasks in the list and presses Remove: the confirmation is answered on the
// terminal (or by --yes) before the command ends.
int remove(CRecentTaskViewController &list, const TaskList &tasks)
{
    for (int row = 0; row < list.itemCount(); ++row) {
        if (std::find(tasks.begin(), tasks.end(), list.taskArray[size_t(row)]) != tasks.end())
            list.cellSelected(row);
    }
    list.didItemClicked(CTickedListViewController::kItemTagRemove);
    CAlertViewManager *alerts = CAlertViewManager::sharedInstance();
    while (!alerts->stack.empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Yes reads the list again: the records ticked here are gone from it either way.
    const auto listed = [&list](const auto &task) {
        return std::find(list.taskArray.begin(), list.taskArray.end(), task) != list.taskArray.end();
    };
    if (std::any_of(tasks.begin(), tasks.end(), listed)) {
        fail(QStringLiteral("nothing removed: confirm on a terminal or give --yes"));
        return 1;
    }
    // Read again on its own: a history that cannot be read now has not been changed either.
    const std::optional<TaskList> after = CDatabaseWrapper::taskItemList();
    const auto stored = [&after](const auto &task) {
        return std::any_of(after->begin(), after->end(),
                           [&task](const auto &other) { return other->nTaskID == task->nTaskID; });
    };
    if (!after || std::any_of(tasks.begin(), tasks.end(), stored)) {
        fail(QStringLiteral("the task history cannot be changed (%1)").arg(CDatabaseWrapper::databasePath()));
        return 1;
    }
    printRemoved(tasks);
    return 0;
}

} // namespace

void CliHistory::reportUnreadable()
{
    fail(QStringLiteral("the task history cannot be opened (%1)").arg(CDatabaseWrapper::databasePath()));
}

int CliHistory::run(const QStringList &args)
{
    const QString action = args.value(0);
    QStringList ids = args.mid(1);
    // Only show has a JSON form.
    const bool json = action == u"show" && ids.removeAll(QStringLiteral("--json")) == 1;
    const bool oneTask = action == u"show" || action == u"rerun";
    if (!(oneTask && ids.size() == 1) && !(action == u"remove" && !ids.isEmpty()))
        return CliUsage::badCall(QStringLiteral("history"));
    CliApp::launch();
    CRecentTaskViewController list;
    if (!list.loadData()) {
        reportUnreadable();
        return 1;
    }
    const std::optional<TaskList> tasks = tasksWithIDs(ids, list.taskArray);
    if (!tasks)
        return 2;
    if (action == u"show")
        return show(*tasks->front(), json);
    if (action == u"rerun")
        return rerun(tasks->front());
    return remove(list, *tasks);
}
