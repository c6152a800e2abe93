#include "JsonLines.h"

#include "JournalLog.h"
#include "TerminalText.h"
#include "engines/CToolEvent.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

void appendString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (uchar(c) < 0x20)
                out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

void appendValue(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        out += QByteArray::number(value.toLongLong());
        break;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        out += QByteArray::number(value.toULongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        out += std::isfinite(value.toDouble()) ? QByteArray::number(value.toDouble(), 'f', 3) : "null";
        break;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            appendString(out, JsonLines::dateText(value.toDateTime()));
        else
            out += "null";
        break;
    case QMetaType::QStringList: {
        out += '[';
        const QStringList texts = value.toStringList();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i > 0)
                out += ',';
            appendString(out, texts[i]);
        }
        out += ']';
        break;
    }
    default:
        if (value.isValid())
            appendString(out, value.toString());
        else
            out += "null";
    }
}

void writeLine(FILE *stream, const JsonObject &object)
{
    const QByteArray line = object.text() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    std::fflush(stream);
}

} // namespace

void JsonObject::appendName(QByteArrayView name)
{
    if (m_members.size() > 1)
        m_members += ',';
    appendString(m_members, QString::fromLatin1(name));
    m_members += ':';
}

JsonObject &JsonObject::add(const char *name, const QVariant &value)
{
    appendName(name);
    appendValue(m_members, value);
    return *this;
}

JsonObject &JsonObject::add(const char *name, const JsonObject &object)
{
    appendName(name);
    m_members += object.text();
    return *this;
}

JsonObject &JsonObject::add(const char *name, const QList<JsonObject> &objects)
{
    appendName(name);
    m_members += '[';
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i > 0)
            m_members += ',';
        m_members += objects[i].text();
    }
    m_members += ']';
    return *this;
}

void JsonObject::appendMembers(const JsonObject &other)
{
    if (other.m_members.size() <= 1)
        return;
    if (m_members.size() > 1)
        m_members += ',';
    m_members += other.m_members.mid(1);
}

JsonObject &JsonObject::add(const CToolEvent &event)
{
    for (const auto &[name, value] : event.fields) {
        appendName(name.toLatin1());
        appendValue(m_members, value);
    }
    return *this;
}

namespace {
FILE *g_output = nullptr;
}

void JsonLines::claimStandardOutput()
{
    std::fflush(stdout);
    const int jsonFd = ::dup(STDOUT_FILENO);
    if (jsonFd < 0)
        return;
    g_output = ::fdopen(jsonFd, "w");
    if (!g_output) {
        ::close(jsonFd);
        return;
    }
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

FILE *JsonLines::output()
{
    return g_output ? g_output : stdout;
}

void JsonLines::print(const JsonObject &object)
{
    writeLine(output(), object);
}

void JsonLines::printError(const QString &message, const QString &title)
{
    JsonObject error;
    error.add("error", message);
    if (!title.isEmpty())
        error.add("title", title);
    writeLine(stderr, error);
}

void JsonLines::printEvent(const CToolEvent &event)
{
    if (event.kind == u"error") {
        printError(event.value(QStringLiteral("message")).toString());
        return;
    }
    print(JsonObject().add("type", event.kind).add(event));
}

void JsonLines::printProblem(const QString &message)
{
    if (g_output)
        printError(message);
    else
        std::fprintf(stderr, "%sostrel-cli: %s\n", JournalLog::prefix(stderr, JournalLog::Error).constData(),
                     qPrintable(TerminalText::line(message)));
}

QString JsonLines::dateText(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

void JsonRunOutput::event(const CToolEvent &event)
{
    if (event.kind == u"statistics") {
        m_statistics = event;
        return;
    }
    ++m_counts[event.kind];
    JsonLines::printEvent(event);
}

void JsonRunOutput::summary(const char *stopReason, const JsonObject &more) const
{
    JsonObject counts;
    for (const auto &[kind, count] : m_counts)
        counts.add(qPrintable(kind), count);
    const char *reason = stopReason ? stopReason : m_counts.contains(QStringLiteral("error")) ? "error" : "completed";
    JsonObject line;
    line.add("type", QStringLiteral("summary")).add("counts", counts).add(m_statistics);
    line.appendMembers(more);
    JsonLines::print(line.add("exit_reason", QString::fromLatin1(reason)));
}
