// The port list rules of the port field, as a table.
#include "core/CPortListParser.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Entries written as "p" or "low-high", joined by spaces; "invalid" for no list.
QString describe(const QString &text)
{
    const auto entries = CPortListParser::parse(text);
    if (!entries)
        return QStringLiteral("invalid");
    QStringList parts;
    for (const CPortRange &entry : *entries)
        parts << (entry.isRange ? QStringLiteral("%1-%2").arg(entry.minPort).arg(entry.maxPort)
                                : QString::number(entry.minPort));
    return parts.join(u' ');
}

TEST(PortList, Rules)
{
    const std::pair<const char *, const char *> cases[] = {
        {"80", "80"},
        {"1-3", "1-3"},
        {"21,22,80-90,443", "21 22 80-90 443"},
        {"80\xEF\xBC\x8C" "443", "80 443"},   // full-width comma
        {"80,", "80"},
        {"80,,81", "80 81"},
        {"80,80", "80"},
        {"22,20-25", "22 20-25"},
        {"80,70-90,70-90", "80 70-90"},
        {"00080", "80"},
        {"1-65535", "1-65535"},
        {"3-1", "invalid"},
        {"0-5", "invalid"},
        {"80-80", "invalid"},
        {"1-65536", "invalid"},
        {"70000", "invalid"},
        {"0", "invalid"},
        {"000000", "invalid"},   // six digits
        {" 80", "invalid"},
        {"80 ", "invalid"},
        {"80, 443", "invalid"},
        {",80", "invalid"},
        {"\xEF\xBC\x8C" "80", "invalid"},
        {"a", "invalid"},
        {"1-2-3", "invalid"},
        {"-5", "invalid"},
        {"5-", "invalid"},
        {"", "invalid"},
        {"\xD9\xA8\xD9\xA0", "invalid"},   // Arabic-Indic digits: \d matches, no port value
        {"\xEF\xBC\x98\xEF\xBC\x90", "invalid"},   // full-width digits
        {"1-\xEF\xBC\x92", "invalid"},
        {"\xF0\x9D\x9F\x8E", "invalid"},   // a digit outside the first plane
        {"80\n", "invalid"},
        {"+80", "invalid"},
        {"1\xE2\x80\x93" "3", "invalid"},   // en dash
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(describe(QString::fromUtf8(text)), QString::fromLatin1(expected)) << text;
}

TEST(PortList, LongListsParse)
{
    QStringList many;
    for (int port = 1; port <= 10000; ++port)
        many << QString::number(port);
    const auto entries = CPortListParser::parse(many.join(u',') + QStringLiteral(",1,2"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 10000u);
    EXPECT_EQ(entries->back().minPort, 10000u);
}

} // namespace
