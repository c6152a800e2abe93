#pragma once

#include <QStringList>

// The commands of ostrel-cli that need no engine. Each returns the exit status.
class CliCommands
{
public:
    static int history(const QStringList &args);
    static int servers(const QStringList &args);
};
