#pragma once

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

// Moves the calling thread into the named network namespace (one that `ip netns add`
// made); threads it starts from then on live there too. False when that fails.
inline bool enterNamespace(const QString &name)
{
    const int fd = ::open(QByteArray("/run/netns/" + name.toUtf8()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool entered = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return entered;
}
