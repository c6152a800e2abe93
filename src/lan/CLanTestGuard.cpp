#include "CLanTestGuard.h"

#include <QDir>
#include <QtGlobal>
#include <sys/stat.h>

namespace {

// The kernel gives its initial network namespace this fixed inode number.
constexpr ino_t kInitialNetworkNamespace = 0xEFFFFFF9U;

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the namespace is one that `ip netns add` made: it is bound under /run/netns.
bool isNamedNamespace(const struct stat &own)
{
    const QDir named(QStringLiteral("/run/netns"));
    for (const QString &name : named.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat entry {};
        if (::stat(QFile::encodeName(named.filePath(name)).constData(), &entry) == 0 && sameFile(entry, own))
            return true;
    }
    return false;
}

} // namespace

bool CLanTestGuard::refuses()
{
    if (qEnvironmentVariableIsEmpty("OSTREL_TEST_GUARD"))
        return false;
    // The calling thread's namespace, not the process's: a test enters its namespace on
    // one thread. Only a named namespace other than the initial one is let through;
    // pid 1's namespace is often unreadable, so anything unsure is refused.
    struct stat own {}, first {};
    if (::stat("/proc/thread-self/ns/net", &own) != 0 || own.st_ino == kInitialNetworkNamespace)
        return true;
    if (::stat("/proc/1/ns/net", &first) == 0 && sameFile(own, first))
        return true;
    return !isNamedNamespace(own);
}
