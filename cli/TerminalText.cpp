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

} // namespace

QString TerminalText::escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isControl(c) || isKeptAsIs(text, i))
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
