#pragma once

#include <QString>

// How each command is called, kept once for `ostrel-cli --help`, `ostrel-cli COMMAND
// --help` and the message of a bad call.
class CliUsage
{
public:
    // "usage: ostrel-cli …" of one command; empty for a command that does not exist.
    static QString command(const QString &name);
    // Every command with what it does.
    static QString all();
    // Prints the usage of one command to standard error (a bad call); returns 2, the
    // exit status of a bad call.
    static int badCall(const QString &name);
};
