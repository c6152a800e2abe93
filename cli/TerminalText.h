#pragma once

#include <QString>

// Text from the history, the server list or a server's answer, made safe for a
// terminal: control characters come out as escapes ("\e", "\x07", "\u009b") instead of
// reaching the terminal raw. Line breaks, tabs and a carriage return that ends a line
// stay as they are.
class TerminalText
{
public:
    static QString escaped(const QString &text);
};
