#include "CustomDate.h"

#include <memory>
#include <unicode/locid.h>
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

// Building an ICU formatter costs far more than using one (the history list parses a
// date per task), so each thread keeps one per pattern. It is rebuilt when TZ changes,
// so a zone set while running is honoured.
struct CachedFormatter
{
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    QByteArray zone;
};

icu::SimpleDateFormat *formatterFor(const QString &pattern)
{
    thread_local CachedFormatter storage, display;
    const bool isStorage = pattern == CustomDate::kStoragePattern;
    CachedFormatter &cached = isStorage ? storage : display;
    const QByteArray zone = qgetenv("TZ");
    if (cached.formatter && cached.zone == zone)
        return cached.formatter.get();

    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        toUnicode(effectivePattern(pattern)), icu::Locale("en_US"), status);
    if (U_FAILURE(status))
        return nullptr;
    formatter->adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    formatter->setLenient(false);
    cached = {std::move(formatter), zone};
    return cached.formatter.get();
}

} // namespace

QString CustomDate::stringFromDate(const QDateTime &date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    icu::SimpleDateFormat *formatter = formatterFor(pattern);
    if (!formatter)
        return {};
    icu::UnicodeString out;
    formatter->format(UDate(date.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QDateTime CustomDate::dateFromString(const QString &text, const QString &pattern)
{
    icu::SimpleDateFormat *formatter = formatterFor(pattern);
    if (!formatter || text.isEmpty())
        return {};
    const icu::UnicodeString input = toUnicode(text);
    icu::ParsePosition position(0);
    const UDate parsed = formatter->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(parsed));
}
