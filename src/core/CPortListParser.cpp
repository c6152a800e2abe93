#include "CPortListParser.h"

#include <QSet>

namespace {

constexpr uint32_t kMaxPort = 65535;

// The value of one to five ASCII digits, when it lies in 1..65535. The item forms are
// "^\\d{1,5}[-]\\d{1,5}$" and "^\\d{1,5}$": \d also matches the digits of other
// scripts, but those have no port value, so an item is valid only with ASCII digits.
// Reading the digits directly spares each port scan the start-up of a regular expression
// engine, which costs more than the walk over a thousand closed ports.
std::optional<uint32_t> portValue(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > kMaxPort)
        return std::nullopt;
    return value;
}

// A range "low-high" (low below high) or a single port.
std::optional<CPortRange> parseItem(QStringView item)
{
    const qsizetype dash = item.indexOf(u'-');
    if (dash < 0) {
        const std::optional<uint32_t> single = portValue(item);
        if (!single)
            return std::nullopt;
        return CPortRange{false, *single, *single};
    }
    const std::optional<uint32_t> low = portValue(item.left(dash));
    const std::optional<uint32_t> high = portValue(item.mid(dash + 1));
    if (!low || !high || *low >= *high)
        return std::nullopt;
    return CPortRange{true, *low, *high};
}

} // namespace

static size_t qHash(const CPortRange &entry, size_t seed = 0)
{
    return qHashMulti(seed, entry.isRange, entry.minPort, entry.maxPort);
}

std::optional<std::vector<CPortRange>> CPortListParser::parse(const QString &text)
{
    QString list = text;
    list.replace(QChar(0xFF0C), u',');   // full-width comma
    if (list.startsWith(u','))
        return std::nullopt;
    std::vector<CPortRange> entries;
    QSet<CPortRange> seen;   // a long list stays linear to check for repeats
    for (QStringView item : QStringView(list).split(u',', Qt::SkipEmptyParts)) {
        const std::optional<CPortRange> entry = parseItem(item);
        if (!entry)
            return std::nullopt;
        if (!seen.contains(*entry)) {
            seen.insert(*entry);
            entries.push_back(*entry);
        }
    }
    if (entries.empty())
        return std::nullopt;   // the empty text is no list
    return entries;
}
