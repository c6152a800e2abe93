// The manual pages and the shell completion against ostrel-cli's own command table: every
// command and option `--help` lists is in the page, the pages render without warnings,
// and bash and zsh complete commands, options, tools, saved servers and task IDs as the
// program lists them, without ever evaluating a stored text.
#include "support/CliProcess.h"
#include "support/TempHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <map>

namespace {

const QString kSource = QStringLiteral(OSTREL_SOURCE_DIR);

// A program other than ostrel-cli, run to its end.
CliResult run(const QString &program, const QStringList &args, const QStringList &environment = {})
{
    QProcess process;
    if (!environment.isEmpty()) {
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : environment)
            all.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        process.setProcessEnvironment(all);
    }
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// The page's text as a reader sees its words: font changes gone, "\-" a hyphen.
QString pageText(const QString &page)
{
    QString text = QString::fromUtf8(readFile(kSource + "/docs/man/" + page));
    return text.remove(QRegularExpression(R"(\\f[BIRP])")).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// The part of the page from the heading line to the next heading.
QString section(const QString &text, const QString &heading)
{
    const qsizetype start = text.indexOf(u'\n' + heading + u'\n');
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QRegularExpression(R"(\n\.S[SH] )"), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// Whether the part of the page has an entry of its own for the option: a paragraph
// whose tag starts with it (".TP" then ".B --json", ".BI --count N", ".BR --help , -h").
bool hasEntry(const QString &part, const QString &option)
{
    return part.contains(QRegularExpression("\\.TP\n\\.B[IR]? " + QRegularExpression::escape(option) + R"((?![\w-]))"));
}

// The options of `ostrel-cli COMMAND --help`, each of which must be followed by what it means.
QStringList helpOptions(const QString &command)
{
    const CliResult help = runCli({command, "--help"});
    EXPECT_EQ(help.status, 0) << command.toStdString();
    const QStringList helpLines = help.out.split(u'\n');
    QStringList options;
    static const QRegularExpression optionLine(R"(^  (--[a-z-]+))");
    for (qsizetype i = 0; i < helpLines.size(); ++i) {
        const auto match = optionLine.match(helpLines[i]);
        if (!match.hasMatch())
            continue;
        options += match.captured(1);
        EXPECT_TRUE(helpLines.value(i + 1).startsWith("      ") && helpLines.value(i + 1).trimmed().size() > 10)
            << command.toStdString() << " " << helpLines[i].toStdString() << " says nothing of what it means";
    }
    return options;
}

TEST_F(TempHomeTest, ManualPagesHoldEveryCommandOptionAndLoggingCategory)
{
    const QString page = pageText("ostrel-cli.1");
    QStringList commands;
    for (const QString &word : lines(runCli({"__complete", ""}).out)) {
        if (!word.startsWith(u'-'))
            commands += word;
    }
    ASSERT_GE(commands.size(), 12);
    std::map<QString, QStringList> options;
    QSet<QString> everyCommands;
    for (const QString &command : commands) {
        options[command] = helpOptions(command);
        const QSet<QString> own(options[command].begin(), options[command].end());
        everyCommands = command == commands.constFirst() ? own : everyCommands & own;
    }
    ASSERT_TRUE(everyCommands.contains("--help") && everyCommands.contains("--yes"));

    const QString global = section(page, ".SH OPTIONS");
    for (const QString &option : everyCommands)
        EXPECT_TRUE(hasEntry(global, option)) << option.toStdString();
    for (const QString &command : commands) {
        const QString part = section(page, ".SS " + command);
        EXPECT_FALSE(part.isEmpty()) << "no section for " << command.toStdString();
        for (const QString &option : options[command]) {
            if (!everyCommands.contains(option)) {
                EXPECT_TRUE(hasEntry(part, option)) << command.toStdString() << " " << option.toStdString();
            }
        }
    }
    for (const char *heading : {".SH \"EXIT STATUS\"", ".SH ENVIRONMENT", ".SH FILES", ".SH EXAMPLES"})
        EXPECT_FALSE(section(page, heading).isEmpty()) << heading;

    // QT_LOGGING_RULES: every category the programs log under, in both pages.
    static const QRegularExpression category(R"re("(ostrel\.[a-z]+)")re");
    const QString logging = QString::fromUtf8(readFile(kSource + "/src/Common/Logging.cpp"));
    int categories = 0;
    for (const QString pageName : {"ostrel.1", "ostrel-cli.1"}) {
        const QString environment = section(pageText(pageName), ".SH ENVIRONMENT");
        for (const QString variable : {"OSTREL_HOME", "XDG_DATA_HOME", "QT_LOGGING_RULES"})
            EXPECT_TRUE(environment.contains(variable)) << pageName.toStdString() << " " << variable.toStdString();
        for (auto it = category.globalMatch(logging); it.hasNext(); ++categories) {
            const QString name = it.next().captured(1);
            EXPECT_TRUE(environment.contains(QRegularExpression(QRegularExpression::escape(name) + R"((?![\w.]))")))
                << pageName.toStdString() << " " << name.toStdString();
        }
    }
    EXPECT_GE(categories, 2 * 16);
}

TEST(ManualPages, RenderWithoutWarnings)
{
    for (const QString page : {"ostrel.1", "ostrel-cli.1"}) {
        SCOPED_TRACE(page.toStdString());
        const QString path = kSource + "/docs/man/" + page;
        const CliResult groff = run("groff", {"-ww", "-man", "-z", path});
        EXPECT_EQ(groff.status, 0);
        EXPECT_EQ(groff.err.toStdString(), "");
        const CliResult man = run("man", {"--warnings", "-l", path}, {"MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"});
        EXPECT_EQ(man.status, 0);
        EXPECT_EQ(man.err.toStdString(), "");
        EXPECT_TRUE(man.out.contains("SYNOPSIS"));
    }
}

// A home with saved servers (one whose name is a command substitution, one with a line
// break) and one stored task, made by the CLI as a user would.
class CompletionTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        for (const QStringList &add : {QStringList{"127.0.0.1", "--name", "My box"}, QStringList{"::1"},
                                       QStringList{"localhost", "--name", "$(touch " + pwned() + ")"},
                                       QStringList{"127.0.0.2", "--name", "two\nlines"}}) {
            const CliResult added = runCli(QStringList{"servers", "add"} + add);
            ASSERT_EQ(added.status, 0) << added.err.toStdString();
        }
        ASSERT_EQ(runCli({"portscan", "127.0.0.1", "9"}).status, 0);
    }
    QString pwned() const { return home() + "/pwned"; }

    // What bash offers for the words of a command line, the last one being completed.
    static QStringList bashOffers(const QStringList &words)
    {
        const QString script = "source \"$0\" || exit 9; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1));"
                               " COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}; _ostrel_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
        const CliResult bash
            = run("bash", QStringList{"-c", script, kSource + "/resources/completion/ostrel-cli.bash"} + words);
        EXPECT_EQ(bash.status, 0) << bash.err.toStdString();
        QStringList offers = lines(bash.out);
        offers.sort();
        return offers;
    }
};

TEST_F(CompletionTest, BashCompletesFromTheProgramsOwnLists)
{
    const CliResult registered = run("bash", {"-c", "source \"$0\" && complete -p ostrel-cli",
                                        kSource + "/resources/completion/ostrel-cli.bash"});
    EXPECT_EQ(registered.out, "complete -F _ostrel_cli ostrel-cli\n");

    struct Case
    {
        QStringList words;
        QStringList offers;   // sorted
    };
    const Case cases[] = {
        {{"se"}, {"servers", "settings"}},
        {{"--yes", "hi"}, {"history"}},
        {{"servers", ""}, {"add", "edit", "list", "remove", "run"}},
        {{"servers", "run", "My"}, {"My\\ box"}},
        {{"servers", "run", "\"My"}, {"My box"}},
        {{"servers", "run", "My\\ b"}, {"My\\ box"}},
        {{"servers", "run", "x", ""}, {"dns", "monitor", "ping", "portscan", "traceroute", "whois"}},
        {{"servers", "edit", "x", "--h"}, {"--help", "--host"}},
        {{"servers", "list", "--"}, {"--help", "--json", "--search", "--yes"}},
        {{"ping", "--c"}, {"--count"}},
        {{"ping", "12"}, {"127.0.0.1", "127.0.0.2"}},
        {{"ping", "::"}, {"1"}},   // bash replaces only what follows the colon
        {{"history", "show", ""}, {"1"}},
        {{"history", "remove", "1", ""}, {"1"}},
        {{"history", "rerun", "1", ""}, {}},
        {{"settings", "sync"}, {"sync/server_list_file"}},
        {{"wol", ""}, {}},
        // Stored texts are offered escaped and never run; a name with a line break is left out.
        {{"servers", "run", "$"}, {"\\$\\(touch\\ " + pwned() + "\\)"}},
        {{"servers", "run", "two"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        EXPECT_EQ(bashOffers(QStringList{OSTREL_CLI} + c.words).join(u'|').toStdString(), c.offers.join(u'|').toStdString());
    }
    EXPECT_FALSE(QFile::exists(pwned()));
}

TEST_F(CompletionTest, ZshCompletesFromTheProgramsOwnLists)
{
    const QString zsh = QStandardPaths::findExecutable("zsh");
    if (zsh.isEmpty())
        GTEST_SKIP() << "no zsh";
    const QString script = kSource + "/resources/completion/_ostrel-cli";
    EXPECT_EQ(run(zsh, {"-n", script}).status, 0);
    // compadd stands in for the completion system: it prints what it is given.
    const CliResult offered = run(zsh, {"-c",
                                  "compadd() { print -rl -- \"${@:#--}\" }; words=(\"$1\" servers run ''); CURRENT=4;"
                                  " PREFIX=''; source \"$0\"",
                                  script, OSTREL_CLI});
    QStringList offers = lines(offered.out);
    offers.sort();
    const QStringList expected{"$(touch " + pwned() + ")", "127.0.0.1", "127.0.0.2", "::1", "My box", "localhost"};
    EXPECT_EQ(offers.join(u'|').toStdString(), expected.join(u'|').toStdString());
    EXPECT_FALSE(QFile::exists(pwned()));
}

} // namespace
