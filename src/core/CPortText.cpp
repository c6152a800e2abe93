#include "CPortText.h"

#include <limits>

int32_t CPortText::kind(const QString &text)
{
    if (text.isNull() || text == u"0")
        return None;
    if (text.contains(u'-'))
        return Range;
    return Single;
}

uint32_t CPortText::leadingNumber(QStringView text)
{
    uint64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + uint64_t(c.unicode() - u'0');
        if (value > std::numeric_limits<uint32_t>::max())
            return std::numeric_limits<uint32_t>::max();
    }
    return uint32_t(value);
}

uint32_t CPortText::single(const QString &text)
{
    return kind(text) == Single ? leadingNumber(text) : 0;
}

uint32_t CPortText::rangeMin(const QString &text)
{
    const qsizetype dash = text.indexOf(u'-');
    return dash < 0 ? 0 : leadingNumber(QStringView(text).left(dash));
}

uint32_t CPortText::rangeMax(const QString &text)
{
    const qsizetype dash = text.indexOf(u'-');
    return dash < 0 ? 0 : leadingNumber(QStringView(text).mid(dash + 1));
}

QString CPortText::singleText(uint32_t port)
{
    return QString::number(port);
}

QString CPortText::rangeText(uint32_t from, uint32_t to)
{
    return QStringLiteral("%1-%2").arg(from).arg(to);
}
