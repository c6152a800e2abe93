// The parts of the whois engine that need no network: the referral rule, the answer's
// text, the texts of the result codes, the default server setting and the start check.
#include "engines/CWhoisWrapper.h"
#include "platform/CUserDefaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

struct ReferralCase
{
    QString answer;
    std::optional<QString> server;
};

class WhoisReferral : public ::testing::TestWithParam<ReferralCase>
{
};

TEST_P(WhoisReferral, FirstLineWithReferGivesTheRestAfterSixCharacters)
{
    const std::optional<QString> server = CWhoisWrapper::referredServerInAnswer(GetParam().answer);
    ASSERT_EQ(server.has_value(), GetParam().server.has_value());
    if (server) {
        EXPECT_EQ(server->toStdString(), GetParam().server->toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WhoisReferral,
    ::testing::Values(
        ReferralCase { "% whois\n\nrefer:        whois.example.net\n\ndomain: NET\n", QString("whois.example.net") },
        ReferralCase { "ReFeR:whois.a.test\r\nrefer: whois.b.test\r\n", QString("whois.a.test") },
        // Inside a longer line: whatever follows the line's first six characters.
        ReferralCase { "remarks: see refer: whois.c.test\n", QString("s: see refer: whois.c.test") },
        // Each of CR, CR LF, NEL, LINE and PARAGRAPH SEPARATOR ends a line.
        ReferralCase { "a\rrefer: one\r", QString("one") },
        ReferralCase { QString::fromUtf8("x\u0085refer:\ttwo \u2028y"), QString("two") },
        ReferralCase { QString::fromUtf8("x\u2029refer:three"), QString("three") },
        ReferralCase { "refer:\n", QString("") },
        ReferralCase { "domain: TEST\nwhois: whois.d.test\n", std::nullopt },
        ReferralCase { "", std::nullopt }));

TEST(WhoisAnswerText, Utf8WhenValidAndWindows1252Otherwise)
{
    const struct
    {
        QByteArray answer;
        QString text;
    } cases[] = {
        {"domain: caf\xc3\xa9\n", QString::fromUtf8("domain: café\n")},
        {"", ""},
        {"domain: caf\xe9\n", QString::fromUtf8("domain: café\n")},
        // A sequence cut short at the end is not UTF-8 either.
        {"caf\xc3", QString::fromUtf8("cafÃ")},
        // 0x80-0x9F are Windows-1252's signs, not control codes; its unused places stay.
        {"\x93""Caf\xe9\x94 \x96 \x80""5 \x85", QString::fromUtf8("“Café” – €5 …")},
        {"a\x81z\x9d", QString::fromUtf8("a\u0081z\u009d")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CWhoisWrapper::textOfAnswer(c.answer), c.text) << c.answer.toHex().toStdString();
}

TEST(WhoisAnswerText, ResultCodesHaveTheirTexts)
{
    EXPECT_EQ(CWhoisWrapper::textForResultCode(0), "No whois data.");
    EXPECT_EQ(CWhoisWrapper::textForResultCode(1), "Failed To Resolve Domain Name.");
    EXPECT_EQ(CWhoisWrapper::textForResultCode(2), "Failed To Connect.");
    EXPECT_EQ(CWhoisWrapper::textForResultCode(3), "Failed To Query.");
}

class WhoisEngineSetup : public TempHomeTest
{
};

TEST_F(WhoisEngineSetup, DefaultServerAndIdleTimeAreSettings)
{
    EXPECT_EQ(CUserDefaults::defaultWhoisServer(), "whois.iana.org");
    CUserDefaults::setValue("whois/default_server", "whois.example.test");
    EXPECT_EQ(CUserDefaults::defaultWhoisServer(), "whois.example.test");
    EXPECT_EQ(CUserDefaults::whoisIdleTimeoutSeconds(), 60);
    CUserDefaults::setValue("whois/idle_timeout_s", 5);
    EXPECT_EQ(CUserDefaults::whoisIdleTimeoutSeconds(), 5);
}

TEST_F(WhoisEngineSetup, StartWithoutQueryTextStartsNothing)
{
    CWhoisWrapper engine;
    EXPECT_FALSE(engine.startWhoisWithDelegate(nullptr, "127.0.0.1"));
    EXPECT_TRUE(engine._subThread.isNull());
}
