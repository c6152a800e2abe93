#pragma once

#include <QStringList>

// What the shell completion asks of ostrel-cli (the hidden command "__complete WORD...",
// used by the bash and zsh completion scripts): the commands, actions and options of the
// usage table, the tool names, the setting keys, the saved servers' hosts and names and
// the task IDs of the history.
class CliCompletion
{
public:
    // Prints, one a line, the words that may stand in place of the last of `words` (the
    // words typed after the program's name, the last one partly typed) and start with it.
    // Words holding a line break, another control character or a bidirectional mark are
    // left out. Returns 0.
    static int complete(const QStringList &words);
};
