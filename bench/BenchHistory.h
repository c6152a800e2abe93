#pragma once

// Fills the task store of the current OSTREL_HOME with `tasks` ping tasks, each a minute
// newer than the one before, so that newest first is the reverse of row id order. The
// rows hold what insertTaskItemWithURL writes; one transaction keeps 10,000 rows quick.
void fillHistory(int tasks);
