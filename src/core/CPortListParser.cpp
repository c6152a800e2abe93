#include "CPortListParser.h"

#include <QSet>
#include <unicode/regex.h>

namespace {

constexpr uint32_t kMaxPort = 65535;

icu::UnicodeString toUnicode(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// The two item forms, compiled once; a matcher is made per parse.
const icu::RegexPattern &compiled(const char16_t *expression)
{
    UErrorCode status = U_ZERO_ERROR;
    return *icu::RegexPattern::compile(icu::UnicodeString(expression), 0, status);
}

struct ItemMatchers
{
    ItemMatchers()
    {
        static const icu::RegexPattern &rangePattern = compiled(u"^\\d{1,5}[-]\\d{1,5}$");
        static const icu::RegexPattern &portPattern = compiled(u"^\\d{1,5}$");
        UErrorCode status = U_ZERO_ERROR;
        range.reset(rangePattern.matcher(status));
        port.reset(portPattern.matcher(status));
    }
    static bool matches(icu::RegexMatcher &matcher, const icu::UnicodeString &item)
    {
        UErrorCode status = U_ZERO_ERROR;
        return matcher.reset(item).matches(status) && U_SUCCESS(status);
    }
    std::unique_ptr<icu::RegexMatcher> range;
    std::unique_ptr<icu::RegexMatcher> port;
};

// The decimal value of a port the expressions accepted. Their \d also takes digits of
// other scripts, which have no port value here: such an item is invalid.
std::optional<uint32_t> portValue(QStringView digits)
{
    bool ok = false;
    const uint32_t value = digits.toUInt(&ok);
    if (!ok || value < 1 || value > kMaxPort)
        return std::nullopt;
    return value;
}

// An item checked with "^\\d{1,5}[-]\\d{1,5}$" (a range) or "^\\d{1,5}$" (a port).
std::optional<CPortRange> parseItem(QStringView item, ItemMatchers &matchers)
{
    const icu::UnicodeString unicodeItem = toUnicode(item);
    if (ItemMatchers::matches(*matchers.range, unicodeItem)) {
        const qsizetype dash = item.indexOf(u'-');
        const std::optional<uint32_t> low = portValue(item.left(dash));
        const std::optional<uint32_t> high = portValue(item.mid(dash + 1));
        if (!low || !high || *low >= *high)
            return std::nullopt;
        return CPortRange{true, *low, *high};
    }
    if (!ItemMatchers::matches(*matchers.port, unicodeItem))
        return std::nullopt;
    const std::optional<uint32_t> single = portValue(item);
    if (!single)
        return std::nullopt;
    return CPortRange{false, *single, *single};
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
    ItemMatchers matchers;
    std::vector<CPortRange> entries;
    QSet<CPortRange> seen;   // a long list stays linear to check for repeats
    for (QStringView item : QStringView(list).split(u',', Qt::SkipEmptyParts)) {
        const std::optional<CPortRange> entry = parseItem(item, matchers);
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
