#pragma once

#include <QStringList>

// The commands of ostrel-cli that need no engine. Each returns the exit status.
class CliCommands
{
public:
    static int history(const QStringList &args);
    static int servers(const QStringList &args);
    // settings: list them; settings KEY: show one; settings KEY VALUE: change it with the
    // same checks as the app's settings page ("" restores the built-in value).
    static int settings(const QStringList &args);
};
