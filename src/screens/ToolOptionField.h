#pragma once

#include "core/CToolOptions.h"

#include <QString>
#include <QStringList>
#include <span>

// One option a tool takes beyond its host: its key in the stored options, which is also
// its command-line flag ("--count"), its label on the screen's Options panel, the help
// line of the command line and the values it accepts. A choice offers fixed words, each
// also a flag of its own ("--top"); a flag is on or off ("--tcp", stored as "1"); a text
// is checked by the field's own rule. A key of one letter is a short flag ("-x").
struct ToolOptionField
{
    enum Kind { Whole, Seconds, Choice, Flag, Text };

    const char *key;
    Kind kind;
    const char *valueName;   // "N", "S", "B"; for a choice its words separated by blanks
    const char *labelKey;    // the strings table's label of the field
    // What the command line's help says of it, bounds and default included; for a choice
    // one text per word, separated by "|".
    const char *meaning;
    double minimum = 0;
    double maximum = 0;
    // The value shown for an option not set; empty when the default is no value at all
    // ("until stopped").
    const char *defaultText = "";
    // The smallest value a user with raw-socket privileges may give, when lower.
    double privilegedMinimum = -1;
    // A text's rule: empty when it takes the text, else why not ("is not …").
    QString (*checkText)(const QString &text) = nullptr;
    // Whether the option means anything for the host typed (none: for every host). One
    // that does not is neither offered nor taken by the run, but stays chosen.
    bool (*offeredFor)(const QString &host) = nullptr;

    QString flag() const { return (key[1] ? QStringLiteral("--") : QStringLiteral("-")) + QLatin1String(key); }
    QStringList choices() const;
    // The smallest value this user may give.
    double lowestAllowed() const;
    bool isOfferedFor(const QString &host) const { return !offeredFor || offeredFor(host); }
    // Empty when `text` is a value the option takes; else says why not, naming the flag.
    QString check(const QString &text) const;

    // Checks every option set against the tool's fields: the first refusal, or empty.
    static QString checkAll(std::span<const ToolOptionField> fields, const CToolOptions &options);
    // The options a run takes of those given: none the tool lacks or refuses (a stored or
    // remembered value this build or this user may not use), and none set to its default,
    // which is stored as not set.
    static CToolOptions normalised(std::span<const ToolOptionField> fields, const CToolOptions &options);
    // The options of those given that mean anything for the host.
    static CToolOptions offeredOptions(std::span<const ToolOptionField> fields, const CToolOptions &options,
                                       const QString &host);
};
