#include "TerminalText.h"

namespace {

enum class Form { Block, Line };

bool isKeptAsIs(const QString &text, qsizetype index, Form form)
{
    const QChar c = text.at(index);
    if (c == u'\t')
        return true;
    if (form == Form::Line)
        return false;
    return c == u'\n' || (c == u'\r' && index + 1 < text.size() && text.at(index + 1) == u'\n');
}

bool isControl(QChar c)
{
    const char16_t code = c.unicode();
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F);
}

// Marks that reorder or break the text around them without showing themselves.
bool isInvisibleMark(QChar c)
{
    const char16_t code = c.unicode();
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E)
        || (code >= 0x2066 && code <= 0x2069);
}

// Printable ASCII, nearly every character of a text, is never escaped.
bool isPlainAscii(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
}

bool needsEscape(const QString &text, qsizetype index, Form form)
{
    const QChar c = text.at(index);
    return (isControl(c) || isInvisibleMark(c)) && !isKeptAsIs(text, index, form);
}

QString escapeOf(QChar c)
{
    if (c == u'\x1b')
        return QStringLiteral("\\e");
    if (c.unicode() < 0x80)
        return QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

QString escapedIn(const QString &text, Form form)
{
    // Most texts have nothing to escape: they are handed back as they are, uncopied.
    const QChar *chars = text.constData();
    qsizetype first = 0;
    while (first < text.size() && (isPlainAscii(chars[first]) || !needsEscape(text, first, form)))
        ++first;
    if (first == text.size())
        return text;
    QString out = text.first(first);
    out.reserve(text.size() + 8);
    for (qsizetype i = first; i < text.size(); ++i) {
        if (needsEscape(text, i, form))
            out += escapeOf(text.at(i));
        else
            out += text.at(i);
    }
    return out;
}

} // namespace

QString TerminalText::escaped(const QString &text)
{
    return escapedIn(text, Form::Block);
}

QString TerminalText::line(const QString &text)
{
    return escapedIn(text, Form::Line);
}
