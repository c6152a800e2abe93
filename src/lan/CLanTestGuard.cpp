#include "CLanTestGuard.h"

#include <QtGlobal>
#include <sys/stat.h>

bool CLanTestGuard::refuses()
{
    if (qEnvironmentVariableIsEmpty("OSTREL_TEST_GUARD"))
        return false;
    // The calling thread's namespace, not the process's: a test enters its namespace on
    // one thread.
    struct stat own {}, initial {};
    if (::stat("/proc/thread-self/ns/net", &own) != 0 || ::stat("/proc/1/ns/net", &initial) != 0)
        return true;
    return own.st_dev == initial.st_dev && own.st_ino == initial.st_ino;
}
