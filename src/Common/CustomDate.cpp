#include "CustomDate.h"

#include <memory>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

const QString &effectivePattern(const QString &pattern)
{
    return pattern == CustomDate::kStoragePattern ? CustomDate::kStoragePattern
                                                  : CustomDate::kDisplayPattern;
}

icu::UnicodeString toUnicode(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// The numbers of both date forms are plain ASCII digits. ICU reads each one with a fresh
// copy of its locale's decimal formatter, which costs more than the rest of the date;
// this reads the digits directly and leaves everything else (fields, calendar, zone
// names) to ICU.
class AsciiDigits : public icu::NumberFormat
{
public:
    AsciiDigits *clone() const override { return new AsciiDigits(*this); }
    using icu::NumberFormat::format;
    icu::UnicodeString &format(double number, icu::UnicodeString &out, icu::FieldPosition &) const override
    {
        return out.append(digits(int64_t(number)));
    }
    icu::UnicodeString &format(int32_t number, icu::UnicodeString &out, icu::FieldPosition &) const override
    {
        return out.append(digits(number));
    }
    using icu::NumberFormat::parse;
    void parse(const icu::UnicodeString &text, icu::Formattable &result, icu::ParsePosition &position) const override
    {
        const int32_t start = position.getIndex();
        int32_t end = start;
        int64_t value = 0;
        while (end < text.length() && end - start < 18 && text[end] >= u'0' && text[end] <= u'9')
            value = value * 10 + (text[end++] - u'0');
        if (end == start) {
            position.setErrorIndex(start);
            return;
        }
        result.setInt64(value);
        position.setIndex(end);
    }
    UClassID getDynamicClassID() const override
    {
        static char id = 0;
        return &id;
    }

private:
    // Zero-padded to the minimum count of digits, cut to the maximum ("yy" keeps two).
    icu::UnicodeString digits(int64_t number) const
    {
        std::string text = std::to_string(number < 0 ? -number : number);
        if (int32_t(text.size()) > getMaximumIntegerDigits())
            text.erase(0, text.size() - size_t(getMaximumIntegerDigits()));
        if (int32_t(text.size()) < getMinimumIntegerDigits())
            text.insert(0, size_t(getMinimumIntegerDigits()) - text.size(), '0');
        return icu::UnicodeString::fromUTF8((number < 0 ? "-" : "") + text);
    }
};

// Building an ICU formatter costs far more than using one (the history list parses a
// date per task), so each thread keeps one per pattern and direction: a parser reads
// digits with AsciiDigits, a formatter writes them with ICU's own fast path. They are
// rebuilt when TZ changes, so a zone set while running is honoured.
struct CachedFormatter
{
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    std::string zone;
};

enum class Direction { Format, Parse };

icu::SimpleDateFormat *formatterFor(const QString &pattern, Direction direction)
{
    thread_local CachedFormatter cache[2][2];
    const bool isStorage = pattern == CustomDate::kStoragePattern;
    CachedFormatter &cached = cache[isStorage][direction == Direction::Parse];
    const char *tz = std::getenv("TZ");
    const std::string_view zone = tz ? tz : "";
    if (cached.formatter && cached.zone == zone)
        return cached.formatter.get();

    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        toUnicode(effectivePattern(pattern)), icu::Locale("en_US"), status);
    if (U_FAILURE(status))
        return nullptr;
    formatter->adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    formatter->setLenient(false);
    if (direction == Direction::Parse)
        formatter->adoptNumberFormat(new AsciiDigits);
    cached = {std::move(formatter), std::string(zone)};
    return cached.formatter.get();
}

} // namespace

QString CustomDate::stringFromDate(const QDateTime &date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    icu::SimpleDateFormat *formatter = formatterFor(pattern, Direction::Format);
    if (!formatter)
        return {};
    icu::UnicodeString out;
    formatter->format(UDate(date.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QDateTime CustomDate::dateFromString(const QString &text, const QString &pattern)
{
    icu::SimpleDateFormat *formatter = formatterFor(pattern, Direction::Parse);
    if (!formatter || text.isEmpty())
        return {};
    const icu::UnicodeString input = toUnicode(text);
    icu::ParsePosition position(0);
    const UDate parsed = formatter->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return {};
    // A moment in UTC: a local-time QDateTime would ask the C library for the zone on
    // every conversion (a stat of /etc/localtime each time), and the zone only matters
    // when a date is shown, which ICU does in the local zone.
    return QDateTime::fromMSecsSinceEpoch(qint64(parsed), Qt::UTC);
}
