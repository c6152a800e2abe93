#pragma once

#include "net/NetNamespace.h"

#include <QProcess>
#include <QString>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

// A network namespace of the test's own with only its loopback up, entered by the
// calling thread (and so by every thread it starts) until the object goes. Nothing sent
// from inside can reach the machine's network. Needs root; ok() says whether it worked.
class TestNamespace
{
public:
    explicit TestNamespace(const QString &name) : m_name(name)
    {
        m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        m_ok = m_home >= 0 && ip({"netns", "add", m_name}) && ip({"-n", m_name, "link", "set", "lo", "up"})
            && enterNamespace(m_name);
    }
    ~TestNamespace()
    {
        if (m_home >= 0) {
            ::setns(m_home, CLONE_NEWNET);
            ::close(m_home);
        }
        ip({"netns", "del", m_name});
    }
    TestNamespace(const TestNamespace &) = delete;
    TestNamespace &operator=(const TestNamespace &) = delete;

    bool ok() const { return m_ok; }
    QString name() const { return m_name; }
    // Adds a loopback address (for instance 127.0.0.2/8 is there already; ::2 is not).
    bool addAddress(const QString &cidr) { return ip({"-n", m_name, "addr", "add", cidr, "dev", "lo"}); }

private:
    static bool ip(const QStringList &args)
    {
        return QProcess::execute(QStringLiteral("ip"), args) == 0;
    }

    QString m_name;
    int m_home = -1;
    bool m_ok = false;
};
