#include "CustomDate.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <unicode/dtfmtsym.h>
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
// date per task), so each thread keeps one per pattern and direction (the display form
// is written through DisplayTexts below): a parser reads digits with AsciiDigits, a
// formatter writes them with ICU's own fast path. They are rebuilt when TZ changes, so a
// zone set while running is honoured.
struct CachedFormatter
{
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    std::string zone;
    // Storage parser only: per zone text of the stored dates, the moment ICU gives each
    // day's 00:00:00, or nothing for a day whose times do not follow it second by second.
    std::vector<std::pair<QString, QHash<int, std::optional<UDate>>>> dayStarts;
};

enum class Direction { Format, Parse };

// The zone of a withZoneFixed() run on this thread; null outside one.
thread_local const std::string *fixedZone = nullptr;

std::string_view currentZone()
{
    if (fixedZone)
        return *fixedZone;
    const char *tz = std::getenv("TZ");
    return tz ? tz : "";
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const QString &pattern, Direction direction)
{
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), icu::Locale("en_US"), status);
    if (U_FAILURE(status))
        return nullptr;
    formatter->adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    formatter->setLenient(false);
    if (direction == Direction::Parse)
        formatter->adoptNumberFormat(new AsciiDigits);
    return formatter;
}

CachedFormatter *formatterFor(const QString &pattern, Direction direction)
{
    thread_local CachedFormatter cache[2][2];
    const bool isStorage = pattern == CustomDate::kStoragePattern;
    CachedFormatter &cached = cache[isStorage][direction == Direction::Parse];
    const std::string_view zone = currentZone();
    if (cached.formatter && cached.zone == zone)
        return &cached;
    std::unique_ptr<icu::SimpleDateFormat> formatter = makeFormatter(effectivePattern(pattern), direction);
    if (!formatter)
        return nullptr;
    cached = {std::move(formatter), std::string(zone), {}};
    return &cached;
}

QString icuText(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QString formatted(const icu::SimpleDateFormat &formatter, UDate moment)
{
    icu::UnicodeString out;
    formatter.format(moment, out);
    return icuText(out);
}

// The display form is a day and a time of day with a blank between. A history shows
// thousands of them, and formatting one costs ICU far more than the rest of its line: so
// ICU formats each day once per zone, each minute of the day is written once ("hh:mm a"),
// and a moment's text is put together from the local day and minute that its zone's
// offset puts it in.
const QString kDisplayDayPattern = QStringLiteral("LLL dd, yyyy");
constexpr double kMillisPerDay = 86400000.0;
constexpr double kMillisPerMinute = 60000.0;

struct DisplayTexts
{
    std::unique_ptr<icu::SimpleDateFormat> day;
    std::string zone;
    QHash<qint64, QString> days;             // by local day number
    std::array<QString, 24 * 60> minutes;    // by minute of the local day
    QString am, pm;                          // the locale's texts for "a"
};

// "hh:mm a" of a minute of the day: the hour of the 12-hour clock (12, 1, ... 11) and the
// minute in two ASCII digits each, as ICU writes them in "en_US", then AM or PM.
QString timeOfDayText(const DisplayTexts &texts, int minuteOfDay)
{
    const int hour = minuteOfDay / 60, minute = minuteOfDay % 60;
    const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    const char digits[] = {char('0' + clockHour / 10), char('0' + clockHour % 10), ':', char('0' + minute / 10),
                           char('0' + minute % 10), ' '};
    return QLatin1StringView(digits, sizeof digits) + (hour < 12 ? texts.am : texts.pm);
}

// The cache for the current zone, made again when TZ has changed; nothing when ICU
// cannot make its formatter.
DisplayTexts *displayTexts()
{
    thread_local DisplayTexts cache;
    const std::string_view zone = currentZone();
    if (cache.day && cache.zone == zone)
        return &cache;
    cache = {makeFormatter(kDisplayDayPattern, Direction::Format), std::string(zone), {}, {}, {}, {}};
    if (!cache.day)
        return nullptr;
    int32_t count = 0;
    const icu::UnicodeString *amPm = cache.day->getDateFormatSymbols()->getAmPmStrings(count);
    if (count < 2) {
        cache.day.reset();
        return nullptr;
    }
    cache.am = icuText(amPm[0]);
    cache.pm = icuText(amPm[1]);
    return &cache;
}

QString displayText(UDate moment)
{
    DisplayTexts *cache = displayTexts();
    if (!cache)
        return {};
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    cache->day->getTimeZone().getOffset(moment, false, raw, dst, status);
    if (U_FAILURE(status))
        return {};
    const double local = moment + raw + dst;
    const double day = std::floor(local / kMillisPerDay);
    QString &dayText = cache->days[qint64(day)];
    if (dayText.isNull())
        dayText = formatted(*cache->day, moment);
    const int minute = int((local - day * kMillisPerDay) / kMillisPerMinute);
    QString &timeText = cache->minutes[size_t(minute)];
    if (timeText.isNull())
        timeText = timeOfDayText(*cache, minute);
    return dayText + u' ' + timeText;
}

// The moment of text, when all of it parses.
std::optional<UDate> parse(icu::SimpleDateFormat &parser, const QString &text)
{
    const icu::UnicodeString input = toUnicode(text);
    icu::ParsePosition position(0);
    const UDate parsed = parser.parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return parsed;
}

// A storage text taken apart: "yyyy-MM-dd HH:mm:ss " in plain digits, then a zone text.
struct StorageParts
{
    int day;      // yyyymmdd
    int second;   // of the day
    QStringView zone;
};

std::optional<StorageParts> storageParts(const QString &text)
{
    static constexpr char16_t kShape[] = u"0000-00-00 00:00:00 ";
    constexpr qsizetype kLength = std::size(kShape) - 1;
    if (text.size() <= kLength)
        return std::nullopt;
    for (qsizetype i = 0; i < kLength; ++i) {
        const bool digitWanted = kShape[i] == u'0';
        const char16_t c = text[i].unicode();
        if (digitWanted ? (c < u'0' || c > u'9') : c != kShape[i])
            return std::nullopt;
    }
    const auto number = [&](qsizetype at, qsizetype digits) {
        int value = 0;
        for (qsizetype i = at; i < at + digits; ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        return value;
    };
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;   // ICU refuses them; left to it to say so
    return StorageParts{number(0, 4) * 10000 + number(5, 2) * 100 + number(8, 2),
                        (hour * 60 + minute) * 60 + second, QStringView(text).sliced(kLength)};
}

// A history holds thousands of storage texts, and parsing one with ICU costs far more
// than the rest of reading its row. ICU parses each day of each zone text twice, at its
// first and last second; when those lie exactly one day less a second apart, the zone
// keeps one offset all day, and every other time of the day is its 00:00:00 plus its
// seconds. Any other text, or day, is parsed by ICU itself.
std::optional<UDate> parseStorageText(CachedFormatter &cached, const QString &text)
{
    const std::optional<StorageParts> parts = storageParts(text);
    if (!parts)
        return parse(*cached.formatter, text);
    auto zone = std::find_if(cached.dayStarts.begin(), cached.dayStarts.end(),
                             [&](const auto &entry) { return entry.first == parts->zone; });
    if (zone == cached.dayStarts.end())
        zone = cached.dayStarts.insert(zone, {parts->zone.toString(), {}});
    auto day = zone->second.find(parts->day);
    if (day == zone->second.end()) {
        const auto at = [&](const char *time) {
            return parse(*cached.formatter, QString(text).replace(10, 10, QLatin1StringView(time)));
        };
        const std::optional<UDate> first = at(" 00:00:00 ");
        const std::optional<UDate> last = at(" 23:59:59 ");
        const bool steady = first && last && *last - *first == 86399000.0;
        day = zone->second.insert(parts->day, steady ? first : std::nullopt);
    }
    if (!*day)
        return parse(*cached.formatter, text);
    return **day + parts->second * 1000.0;
}

} // namespace

QString CustomDate::stringFromDate(const QDateTime &date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    const auto moment = UDate(date.toMSecsSinceEpoch());
    if (pattern != kStoragePattern)
        return displayText(moment);
    const CachedFormatter *cached = formatterFor(pattern, Direction::Format);
    return cached ? formatted(*cached->formatter, moment) : QString();
}

QDateTime CustomDate::dateFromString(const QString &text, const QString &pattern)
{
    CachedFormatter *cached = formatterFor(pattern, Direction::Parse);
    if (!cached || text.isEmpty())
        return {};
    const std::optional<UDate> parsed = pattern == kStoragePattern ? parseStorageText(*cached, text)
                                                                   : parse(*cached->formatter, text);
    if (!parsed)
        return {};
    // A moment in UTC: a local-time QDateTime would ask the C library for the zone on
    // every conversion (a stat of /etc/localtime each time), and the zone only matters
    // when a date is shown, which ICU does in the local zone.
    return QDateTime::fromMSecsSinceEpoch(qint64(*parsed), Qt::UTC);
}

void CustomDate::withZoneFixed(const std::function<void()> &work)
{
    const std::string zone(currentZone());
    const std::string *outer = std::exchange(fixedZone, &zone);
    work();
    fixedZone = outer;
}
