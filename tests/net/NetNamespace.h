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

// The network namespace a test started in, so that it can go back there before the
// namespaces it made go away.
class NamespaceReturn
{
public:
    NamespaceReturn() = default;
    ~NamespaceReturn() { forget(); }
    NamespaceReturn(const NamespaceReturn &) = delete;
    NamespaceReturn &operator=(const NamespaceReturn &) = delete;

    // Remembers the namespace the process (its main thread) is in now. False when that
    // fails.
    bool remember()
    {
        forget();
        m_fd = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        return m_fd >= 0;
    }
    // Moves the calling thread back into the remembered namespace, once; nothing when
    // nothing was remembered.
    void goBack()
    {
        if (m_fd >= 0)
            ::setns(m_fd, CLONE_NEWNET);
        forget();
    }

private:
    void forget()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
};
