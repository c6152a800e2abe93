#pragma once

#include <QByteArray>
#include <cstdio>

// Lines for the journal when systemd runs the program: its standard output and error
// are then streams into the journal, JOURNAL_STREAM names one of them ("DEVICE:INODE"),
// and a line that begins "<N>" is logged with syslog priority N.
namespace JournalLog {
enum Priority { Error = 3, Warning = 4, Notice = 5, Info = 6, Debug = 7 };

// "<N>" when the stream goes to the journal, else nothing.
QByteArray prefix(FILE *stream, Priority priority);
// Qt's messages (the logging categories, qWarning) go to standard error with their
// priority when it is the journal's; else Qt's own handler stays.
void installMessageHandler();
} // namespace JournalLog
