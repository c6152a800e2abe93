#pragma once

#include "net/NetNamespace.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// The network namespaces one of the scripts/netns-*.sh scripts builds under a tag of
// the test's own ("setup TAG"), and takes down again ("teardown TAG") when the object
// goes. The calling thread may enter any of them; it is brought back to where it was
// before they go away. Needs root.
class ScriptedNamespaces
{
public:
    ScriptedNamespaces(const char *script, const QString &tag) : m_script(QString::fromLocal8Bit(script)), m_tag(tag) {}
    ~ScriptedNamespaces()
    {
        m_origin.goBack();
        if (m_built)
            run({QStringLiteral("teardown"), m_tag});
    }
    ScriptedNamespaces(const ScriptedNamespaces &) = delete;
    ScriptedNamespaces &operator=(const ScriptedNamespaces &) = delete;

    // Builds the namespaces; false when the script failed.
    bool build()
    {
        m_built = true;
        return m_origin.remember() && run({QStringLiteral("setup"), m_tag}) == 0;
    }
    // The script with another command, as "serve TAG …"; its exit status.
    int run(const QStringList &arguments) const { return QProcess::execute(m_script, arguments); }
    // Moves the calling thread (and the threads it starts from then on) into one of them.
    bool enter(const QString &name) const { return enterNamespace(name); }
    // Back where the thread was when they were built.
    void leave() { m_origin.goBack(); }
    QString tag() const { return m_tag; }

private:
    QString m_script;
    QString m_tag;
    NamespaceReturn m_origin;
    bool m_built = false;
};
