// ostrel_fill_history HOME COUNT: a task store of COUNT tasks in HOME, for the scripts
// that time the command line against sqlite3.
#include "BenchHistory.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool isNumber = false;
    const int count = args.value(2).toInt(&isNumber);
    if (args.size() != 3 || !isNumber || count < 0) {
        std::fputs("usage: ostrel_fill_history HOME COUNT\n", stderr);
        return 2;
    }
    qputenv("OSTREL_HOME", args[1].toUtf8());
    fillHistory(count);
    return 0;
}
