#pragma once

#include <QStringList>

// The history's own commands on one stored task or several, through the recent task
// list's logic: show a task's log, run a task again, remove tasks with their logs.
class CliHistory
{
public:
    // show ID | rerun ID | remove ID...: the exit status; 2 for a bad call or a bad ID, 1
    // when the history cannot be opened.
    static int run(const QStringList &args);
    // Says that the history cannot be opened (the command then exits 1).
    static void reportUnreadable();
};
