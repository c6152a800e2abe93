#include "Common/CustomDate.h"
#include "Common/Logging.h"
#include "Common/TextCoding.h"

#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// Sets TZ for one test and restores it afterwards.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char *zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

} // namespace

TEST(CustomDate, FormsInTheLocalZone)
{
    struct Case
    {
        const char *zone;
        QDateTime moment;
        const char *storage;
        const char *display;
    };
    const Case cases[] = {
        {"UTC", utc(2024, 3, 5, 14, 7, 9), "2024-03-05 14:07:09 UTC", "Mar 05, 2024 02:07 PM"},
        {"America/New_York", utc(2024, 3, 5, 19, 7, 9), "2024-03-05 14:07:09 EST", "Mar 05, 2024 02:07 PM"},
        {"America/New_York", utc(2024, 7, 1, 4, 30, 0), "2024-07-01 00:30:00 EDT", "Jul 01, 2024 12:30 AM"},
        {"Europe/Berlin", utc(2024, 12, 31, 23, 59, 59), "2025-01-01 00:59:59 GMT+1", "Jan 01, 2025 12:59 AM"},
    };
    for (const Case &c : cases) {
        ZoneGuard zone(c.zone);
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(CustomDate::stringFromDate(c.moment, CustomDate::kStoragePattern), c.storage);
        EXPECT_EQ(CustomDate::stringFromDate(c.moment, CustomDate::kDisplayPattern), c.display);
        // Parsing the storage form gives the moment back to the second.
        EXPECT_EQ(CustomDate::dateFromString(c.storage, CustomDate::kStoragePattern).toSecsSinceEpoch(),
                  c.moment.toSecsSinceEpoch());
    }
}

TEST(CustomDate, AnyOtherPatternMeansTheDisplayForm)
{
    ZoneGuard zone("UTC");
    const QDateTime moment = utc(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(CustomDate::stringFromDate(moment, QStringLiteral("yyyy")), "Mar 05, 2024 02:07 PM");
    EXPECT_EQ(CustomDate::stringFromDate(moment, QString()), "Mar 05, 2024 02:07 PM");
    EXPECT_EQ(CustomDate::dateFromString(QStringLiteral("Mar 05, 2024 02:07 PM"), QStringLiteral("x")),
              utc(2024, 3, 5, 14, 7, 0));
}

// A listing fixes the zone TZ names as it starts; TZ is read again once it has ended.
TEST(CustomDate, AFixedZoneIsTheOneOfItsStart)
{
    ZoneGuard zone("America/New_York");
    const QDateTime moment = utc(2024, 3, 5, 19, 7, 9);
    QString listed;
    CustomDate::withZoneFixed([&] { listed = CustomDate::stringFromDate(moment, CustomDate::kDisplayPattern); });
    EXPECT_EQ(listed, "Mar 05, 2024 02:07 PM");
    ZoneGuard later("UTC");
    EXPECT_EQ(CustomDate::stringFromDate(moment, CustomDate::kDisplayPattern), "Mar 05, 2024 07:07 PM");
}

TEST(CustomDate, TextsThatDoNotParseGiveNoDate)
{
    for (const char *text : {"", "yesterday", "2024-03-05", "2024-03-05 14:07:09 UTC trailing",
                             "2024-13-45 99:99:99 UTC"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CustomDate::dateFromString(text, CustomDate::kStoragePattern).isValid());
    }
    EXPECT_TRUE(CustomDate::stringFromDate(QDateTime(), CustomDate::kStoragePattern).isEmpty());
}

// Storage texts are parsed a day of a zone text at a time: each must still give the
// moment ICU's own parser gives it, on days when the zone changes its offset too. Every
// half hour (and the seconds around each change) of the change days of a zone with
// daylight time, under each of its names, checked against a parser made for each text.
TEST(CustomDate, StorageTextsParseAsIcuParsesThem)
{
    ZoneGuard zone("America/New_York");
    const auto icuMoment = [](const QString &text) -> std::optional<qint64> {
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat parser(icu::UnicodeString(u"yyyy-MM-dd HH:mm:ss zzz"), icu::Locale("en_US"), status);
        parser.adoptTimeZone(icu::TimeZone::createTimeZone("America/New_York"));
        parser.setLenient(false);
        const icu::UnicodeString input(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        icu::ParsePosition position(0);
        const UDate moment = parser.parse(input, position);
        if (U_FAILURE(status) || position.getErrorIndex() >= 0 || position.getIndex() != input.length())
            return std::nullopt;
        return qint64(moment);
    };
    QStringList times;
    for (int minutes = 0; minutes < 24 * 60; minutes += 30)
        times << QStringLiteral("%1:%2:00").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
    times << "01:59:59" << "02:00:00" << "02:59:59" << "03:00:00" << "00:59:59" << "23:59:59" << "24:00:00"
          << "12:60:00";
    int parsed = 0;
    for (const char *day : {"2024-03-10", "2024-11-03", "2024-07-01", "2024-02-30", "2023-02-29"}) {
        for (const char *name : {"EST", "EDT", "GMT-5", "UTC", "XYZ"}) {
            for (const QString &time : times) {
                const QString text = QStringLiteral("%1 %2 %3").arg(day, time, name);
                SCOPED_TRACE(text.toStdString());
                const std::optional<qint64> expected = icuMoment(text);
                const QDateTime moment = CustomDate::dateFromString(text, CustomDate::kStoragePattern);
                ASSERT_EQ(moment.isValid(), expected.has_value());
                if (expected) {
                    EXPECT_EQ(moment.toMSecsSinceEpoch(), *expected);
                    ++parsed;
                }
            }
        }
    }
    EXPECT_GT(parsed, 400);   // the valid days under the four zone names ICU knows
}

// Display texts are put together from cached day and time-of-day texts: each must still
// be the text ICU's own formatter gives the moment, in zones with daylight time, with
// half-hour offsets and half-hour daylight shifts, and before standard time (offsets in
// seconds) and the Gregorian calendar, every seven minutes around the changes.
TEST(CustomDate, DisplayTextsAreIcuTexts)
{
    const struct
    {
        const char *zone;
        QDateTime from;
    } spans[] = {
        {"America/New_York", utc(2024, 3, 10, 0, 0, 0)},     {"America/New_York", utc(2024, 11, 3, 0, 0, 0)},
        {"Australia/Lord_Howe", utc(2024, 4, 6, 6, 0, 0)},   {"Asia/Kolkata", utc(2024, 1, 1, 0, 0, 0)},
        {"America/St_Johns", utc(2024, 11, 3, 0, 0, 0)},     {"Europe/Amsterdam", utc(1890, 6, 1, 0, 0, 0)},
        {"UTC", utc(1582, 10, 3, 0, 0, 0)},                  {"Pacific/Apia", utc(2011, 12, 29, 0, 0, 0)},
    };
    for (const auto &span : spans) {
        ZoneGuard zone(span.zone);
        UErrorCode status = U_ZERO_ERROR;
        const QString pattern = CustomDate::kDisplayPattern;
        icu::SimpleDateFormat icuFormatter(icu::UnicodeString(reinterpret_cast<const UChar *>(pattern.utf16()),
                                                              int32_t(pattern.size())),
                                           icu::Locale("en_US"), status);
        icuFormatter.adoptTimeZone(icu::TimeZone::createTimeZone(span.zone));
        ASSERT_TRUE(U_SUCCESS(status));
        for (qint64 minutes = 0; minutes < 3 * 24 * 60; minutes += 7) {
            const QDateTime moment = span.from.addSecs(minutes * 60 + 13);
            icu::UnicodeString expected;
            icuFormatter.format(UDate(moment.toMSecsSinceEpoch()), expected);
            std::string expectedText;
            ASSERT_EQ(CustomDate::stringFromDate(moment, CustomDate::kDisplayPattern).toStdString(),
                      expected.toUTF8String(expectedText))
                << span.zone << " " << moment.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(TextCoding, Base64AndDigest)
{
    EXPECT_EQ(TextCoding::encodeBase64(QStringLiteral("10.0.0.1")), "MTAuMC4wLjE=");
    EXPECT_EQ(TextCoding::decodeBase64(QStringLiteral("MTAuMC4wLjE=")), "10.0.0.1");
    EXPECT_EQ(TextCoding::decodeBase64(TextCoding::encodeBase64(QStringLiteral("Grüße ✓"))), "Grüße ✓");
    EXPECT_EQ(TextCoding::decodeBase64(QStringLiteral("not base64!")), "");
    EXPECT_EQ(TextCoding::md5String(QString()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(TextCoding::md5String(QStringLiteral("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
}

// The store's decoder gives what Qt's own gives for any input: the texts it writes, and
// the damaged, unpadded and foreign ones an old or hand-edited file may hold.
TEST(TextCoding, Base64DecodingAgreesWithQt)
{
    const char *const inputs[] = {
        "", "=", "==", "====", "QQ==", "QUI=", "QUJD", "QUJDRA==", "QQ", "QUI", "QQ=", "Q===", "QQ=A", "Q=QQ",
        "QUJD====", "QUJDR", "QU JD", "QUJD\n", "QUJ-", "QUJ_", "QUJ+", "QUJ/", "////", "++++", "R3LDvMOfZSDinJM=",
        "wA==", "/w==", "gA==", "4pyT", "AA==", "AAAA", "QQ==QQ==", "not base64!", "MTAuMC4wLjE=", "\x80QUI=",
    };
    for (const char *input : inputs) {
        const QByteArray base64(input);
        const auto qt = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        const QString expected = qt ? QString::fromUtf8(*qt) : QStringLiteral("");
        const QString decoded = TextCoding::decodeBase64(base64);
        EXPECT_EQ(decoded, expected) << input;
        EXPECT_EQ(decoded.isNull(), expected.isNull()) << input;
    }
}

// Each subsystem logs under its own name, silent until QT_LOGGING_RULES switches it on;
// its warnings always show.
TEST(Logging, EachSubsystemHasASilentCategory)
{
    const std::pair<const QLoggingCategory &(*)(), const char *> categories[] = {
        {lcCore, "ostrel.core"},         {lcStore, "ostrel.store"},     {lcSync, "ostrel.sync"},
        {lcSettings, "ostrel.settings"}, {lcPing, "ostrel.ping"},       {lcTraceRoute, "ostrel.traceroute"},
        {lcDns, "ostrel.dns"},           {lcWhois, "ostrel.whois"},     {lcPortScan, "ostrel.portscan"},
        {lcScreens, "ostrel.screens"},   {lcUi, "ostrel.ui"}};
    for (const auto &[category, name] : categories) {
        EXPECT_STREQ(category().categoryName(), name);
        EXPECT_FALSE(category().isDebugEnabled()) << name;
        EXPECT_FALSE(category().isInfoEnabled()) << name;
        EXPECT_TRUE(category().isWarningEnabled()) << name;
    }
}
