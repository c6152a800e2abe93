#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <cstdio>
#include <map>

#include "engines/CToolEvent.h"

// One JSON object written compactly, its members in the order they were added. Values:
// texts, integers, booleans, doubles (three decimals: times in milliseconds), dates
// (RFC 3339, UTC, milliseconds), text lists (arrays), null (an invalid QVariant), and
// objects and arrays of objects made with this class.
class JsonObject
{
public:
    JsonObject &add(const char *name, const QVariant &value);
    JsonObject &add(const char *name, const JsonObject &object);
    JsonObject &add(const char *name, const QList<JsonObject> &objects);
    // Every field of an event, in its order.
    JsonObject &add(const CToolEvent &event);
    QByteArray text() const { return m_members + '}'; }
    // The members of other, after these.
    void appendMembers(const JsonObject &other);

private:
    void appendName(QByteArrayView name);

    QByteArray m_members = "{";
};

// Command output as JSON Lines: one object a line on standard output, flushed at once so
// a reader sees each event as it happens; problems as {"error": …} objects on standard
// error.
namespace JsonLines {
// Keeps standard output for the JSON lines alone: what else the process writes there
// (the engines' diagnostic lines) goes to standard error from now on.
void claimStandardOutput();
// Where the JSON lines go.
FILE *output();
void print(const JsonObject &object);
void printError(const QString &message, const QString &title = {});
// A command's problem on standard error: an error object with --json, else a line
// "ostrel-cli: message".
void printProblem(const QString &message);
// A tool event as a line: "error" events go to standard error, every other kind to
// standard output as {"type": kind, …fields}.
void printEvent(const CToolEvent &event);
QString dateText(const QDateTime &date);
} // namespace JsonLines

// The events of one run as JSON Lines, then the summary that closes them: the count of
// each kind of event, the run's statistics and why it ended.
class JsonRunOutput
{
public:
    // Printed and counted; the statistics are kept for the summary.
    void event(const CToolEvent &event);
    // The exit reason is the one given, else "error" after an error event, else "completed".
    void summary(const char *stopReason = nullptr, const JsonObject &more = {}) const;

private:
    std::map<QString, qint64> m_counts;
    CToolEvent m_statistics;
};
