#pragma once

#include <QString>
#include <span>

// What a positional argument or an option's value holds, so that it can be completed.
enum class CliValue { Other, Host, Server, Tool, Task, Setting };

// One form of a command: "servers run SERVER TOOL" is the form of action "run".
struct CliForm
{
    const char *command;
    const char *action;      // the word after the command, or "" for a form without one
    const char *synopsis;    // after "ostrel-cli "
    // What the positional arguments after the action hold; when the synopsis ends in
    // "..." the second one stands for every further argument.
    CliValue arguments[2];
};

// One option of a command, with what it means, its default and its bounds.
struct CliOption
{
    const char *command;
    // The forms taking it: "" for all, else their actions separated by blanks (a leading
    // blank stands for the form without an action).
    const char *actions;
    const char *name;        // "--count"
    const char *value;       // "N", or "" for a flag
    const char *meaning;
};

// How each command is called, kept once for `ostrel-cli --help`, `ostrel-cli COMMAND
// --help`, the message of a bad call, the shell completion and the manual's checks.
class CliUsage
{
public:
    // "usage: ostrel-cli …" of one command; empty for a command that does not exist.
    static QString command(const QString &name);
    // The usage of one command, what it does and each of its options; empty for a
    // command that does not exist.
    static QString help(const QString &name);
    // Every command with what it does.
    static QString all();
    // Prints the usage of one command to standard error (a bad call); returns 2, the
    // exit status of a bad call.
    static int badCall(const QString &name);

    static std::span<const CliForm> forms();
    static std::span<const CliOption> options();
    // Whether the option belongs to the form of that action.
    static bool takes(const CliOption &option, const QString &action);
};
