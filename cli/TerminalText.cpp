#include "TerminalText.h"

namespace {

bool isKeptAsIs(const QString &text, qsizetype index)
{
    const QChar c = text.at(index);
    return c == u'\n' || c == u'\t' || (c == u'\r' && index + 1 < text.size() && text.at(index + 1) == u'\n');
}

bool isControl(QChar c)
{
    const char16_t code = c.unicode();
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F);
}

bool needsEscape(const QString &text, qsizetype index)
{
    return isControl(text.at(index)) && !isKeptAsIs(text, index);
}

} // namespace

QString TerminalText::escaped(const QString &text)
{
    // Most texts have nothing to escape: they are handed back as they are, uncopied.
    qsizetype first = 0;
    while (first < text.size() && !needsEscape(text, first))
        ++first;
    if (first == text.size())
        return text;
    QString out = text.first(first);
    out.reserve(text.size() + 8);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!needsEscape(text, i))
            out += c;
        else if (c == u'\x1b')
            out += QStringLiteral("\\e");
        else if (c.unicode() < 0x80)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}
