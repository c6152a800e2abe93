// What ostrel-cli echoes of its arguments and of stored texts reaches the terminal escaped:
// no control character, line break or bidirectional override gets through raw, so an
// argument or a stored name can neither drive the terminal nor forge output lines.
#include "core/CDatabaseWrapper.h"
#include "support/CliProcess.h"
#include "support/TempHome.h"

namespace {

// Raw characters that must never reach the terminal from an echoed text.
const QString kRaw[] = {QStringLiteral("\x1b"), QStringLiteral("\x07"), QStringLiteral("\r"), QString(QChar(0x202E)),
                        QString(QChar(0x2066))};

// A text with every kind of character to escape, and how it is printed.
const QString kHostile = QStringLiteral("ab\x1b[2J\x07\r\nforged") + QChar(0x202E) + QStringLiteral("x")
    + QChar(0x2066);
const QString kEscaped = QStringLiteral("ab\\e[2J\\x07\\x0d\\x0aforged\\u202ex\\u2066");

class EchoedText : public TempHomeTest
{
};

void expectEscaped(const QString &printed)
{
    for (const QString &raw : kRaw)
        EXPECT_FALSE(printed.contains(raw)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(kEscaped)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("\nforged"))) << printed.toStdString();
}

TEST_F(EchoedText, ArgumentsInMessagesAreEscaped)
{
    const struct
    {
        QStringList args;
        int status;
    } cases[] = {
        {{kHostile}, 2},                                   // an unknown command
        {{"settings", kHostile}, 2},                       // an unknown setting
        {{"settings", "whois/default_server", kHostile}, 1},   // a refused value
        {{"wol", kHostile, "aa:bb:cc:dd:ee:ff"}, 2},
        {{"wol", "192.0.2.1", kHostile}, 2},
        {{"history", "show", kHostile}, 2},
        {{"servers", "remove", kHostile}, 1},
        {{"servers", "run", "x", kHostile}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.status, c.status);
        expectEscaped(result.err);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
}

TEST_F(EchoedText, StoredTextsStayOnTheirOwnLine)
{
    ASSERT_EQ(runCli({"servers", "add", "a.test", "--name", kHostile}).status, 0);
    ASSERT_EQ(runCli({"servers", "add", "b.test", "--whois", kHostile}).status, 0);
    const CliResult servers = runCli({"servers", "list"});
    EXPECT_EQ(servers.status, 0);
    EXPECT_EQ(servers.out.count(u'\n'), 2) << servers.out.toStdString();
    expectEscaped(servers.out);

    // A host stored by an older version or another writer, with no check on its text.
    ASSERT_TRUE(CDatabaseWrapper::initAppVersion());
    ASSERT_TRUE(CDatabaseWrapper::insertTaskItemWithURL(kHostile, "", TaskTypePing, TaskStatusIdle, {}));
    const CliResult history = runCli({"history"});
    EXPECT_EQ(history.status, 0);
    EXPECT_EQ(history.out.count(u'\n'), 1) << history.out.toStdString();
    expectEscaped(history.out);
}

} // namespace
