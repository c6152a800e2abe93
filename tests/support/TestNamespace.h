#pragma once

#include "net/NetNamespace.h"

#include <QProcess>
#include <QString>

// A network namespace of the test's own with only its loopback up, entered by the
// calling thread (and so by every thread it starts) until the object goes. Nothing sent
// from inside can reach the machine's network. Needs root; ok() says whether it worked.
class TestNamespace
{
public:
    explicit TestNamespace(const QString &name) : m_name(name)
    {
        m_ok = m_home.remember() && ip({"netns", "add", m_name}) && ip({"-n", m_name, "link", "set", "lo", "up"})
            && enterNamespace(m_name);
    }
    ~TestNamespace()
    {
        m_home.goBack();
        ip({"netns", "del", m_name});
    }
    TestNamespace(const TestNamespace &) = delete;
    TestNamespace &operator=(const TestNamespace &) = delete;

    bool ok() const { return m_ok; }
    QString name() const { return m_name; }
    // Sets one sysctl of the namespace, as "net.ipv4.ping_group_range=1 0".
    bool sysctl(const QString &setting) const { return ip({"netns", "exec", m_name, "sysctl", "-qw", setting}); }

private:
    static bool ip(const QStringList &args)
    {
        return QProcess::execute(QStringLiteral("ip"), args) == 0;
    }

    QString m_name;
    NamespaceReturn m_home;
    bool m_ok = false;
};
