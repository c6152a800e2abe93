#pragma once

#include "ConsoleMonitorUI.h"

#include <QString>
#include <vector>

// One address of a monitor configuration file with its settings.
struct MonitorEntry
{
    QString host;   // the URL as the section names it
    MonitorSettings settings;
    int line = 0;   // of its section
};

// The monitor configuration file: INI text, one section per address, read strictly so
// that a mistake is told with its line rather than guessed around.
//
//   # comment (also ; comment), on a line of its own
//   [https://example.org/health]
//   interval = 60        seconds from one check to the next, 30 to 99999 (default 60)
//   timeout = 10         seconds a check may take, 5 to 99999 (default 10)
//   expect = "ok\n"      the whole body of a good answer (default: any answer is good)
//
// A value runs to the end of its line, blanks around it dropped; in double quotes it
// keeps its blanks and takes the escapes \n, \r, \t, \" and \\.
class MonitorConfig
{
public:
    // The entries of the file in their order; on a mistake none, and the error
    // "FILE:LINE: what is wrong" (without a line when the file as a whole is wrong).
    static MonitorConfig read(const QString &path);

    std::vector<MonitorEntry> entries;
    QString error;

    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
};
