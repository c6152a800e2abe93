#pragma once

#include <QString>

// Text from the command line, the history, the server list or a server's answer, made
// safe for a terminal: control characters and the invisible marks that reorder text
// (bidirectional overrides, isolates, line separators) come out as escapes ("\e", "\x07",
// "\u202e") instead of reaching the terminal raw. Every echo of such a text goes through
// here.
class TerminalText
{
public:
    // A transcript or a log: its line breaks, tabs and a carriage return that ends a
    // line stay as they are.
    static QString escaped(const QString &text);
    // One line of output (a listing row, a message): line breaks are escaped too ("\x0a"),
    // so a text cannot add lines of its own; tabs stay.
    static QString line(const QString &text);
};
