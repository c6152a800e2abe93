#include "CPortListParser.h"

#include <QList>
#include <algorithm>

namespace {
constexpr uint32_t kMaxPort = 65535;
constexpr qsizetype kMaxDigits = 5;
} // namespace

std::optional<std::vector<CPortRange>> CPortListParser::parse(const QString &text)
{
    QString list = text;
    list.replace(QChar(0xFF0C), u',');   // full-width comma
    if (list.startsWith(u','))
        return std::nullopt;
    std::vector<CPortRange> entries;
    for (QStringView item : QStringView(list).split(u',', Qt::SkipEmptyParts)) {
        const std::optional<CPortRange> entry = parseItem(item);
        if (!entry)
            return std::nullopt;
        if (std::find(entries.begin(), entries.end(), *entry) == entries.end())
            entries.push_back(*entry);
    }
    if (entries.empty())
        return std::nullopt;   // the empty text is no list
    return entries;
}

std::optional<CPortRange> CPortListParser::parseItem(QStringView item)
{
    const qsizetype dash = item.indexOf(u'-');
    if (dash < 0) {
        const std::optional<uint32_t> port = parsePort(item);
        if (!port)
            return std::nullopt;
        return CPortRange{false, *port, *port};
    }
    const std::optional<uint32_t> low = parsePort(item.left(dash));
    const std::optional<uint32_t> high = parsePort(item.mid(dash + 1));
    if (!low || !high || *low >= *high)
        return std::nullopt;
    return CPortRange{true, *low, *high};
}

std::optional<uint32_t> CPortListParser::parsePort(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > kMaxDigits)
        return std::nullopt;
    uint32_t value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + uint32_t(c.unicode() - u'0');
    }
    if (value < 1 || value > kMaxPort)
        return std::nullopt;
    return value;
}
