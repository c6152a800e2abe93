#include "Common/CustomDate.h"
#include "Common/Logging.h"
#include "Common/TextCoding.h"

#include <QTimeZone>
#include <gtest/gtest.h>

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

TEST(CustomDate, TextsThatDoNotParseGiveNoDate)
{
    for (const char *text : {"", "yesterday", "2024-03-05", "2024-03-05 14:07:09 UTC trailing",
                             "2024-13-45 99:99:99 UTC"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CustomDate::dateFromString(text, CustomDate::kStoragePattern).isValid());
    }
    EXPECT_TRUE(CustomDate::stringFromDate(QDateTime(), CustomDate::kStoragePattern).isEmpty());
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
