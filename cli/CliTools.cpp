#include "CliTools.h"

#include "ConsoleToolSession.h"
#include "engines/CPingWrapperOutputStream.h"
#include "screens/CPingViewController.h"

#include <QCommandLineParser>
#include <cstdio>

int CliTools::ping(const QStringList &args)
{
    const char *usage = "usage: ostrel-cli ping HOST [--count N] [--save]\n";
    QCommandLineParser parser;
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("N"));
    const QCommandLineOption save(QStringLiteral("save"));
    parser.addOptions({count, save});
    bool countIsNumber = true;
    const int limit = parser.parse(QStringList{QStringLiteral("ping")} + args) && parser.isSet(count)
        ? parser.value(count).toInt(&countIsNumber)
        : 0;
    if (!parser.unknownOptionNames().isEmpty() || parser.positionalArguments().size() != 1
        || !countIsNumber || (parser.isSet(count) && limit <= 0)) {
        std::fputs(usage, stderr);
        return 2;
    }

    auto tool = std::make_shared<CPingViewController>();
    ConsoleToolRun run(tool);
    int replies = 0;
    int requests = 0;
    // Each reply, time-out or send failure ends one request; the count stops the run.
    tool->setLineObserver([&](const QString &, int kind) {
        if (kind == CPingWrapperOutputStream::Reply)
            ++replies;
        if (kind != CPingWrapperOutputStream::Information && ++requests == limit)
            run.stop();
    });
    if (!run.start(parser.positionalArguments().constFirst(), parser.isSet(save)))
        return 2;
    run.waitUntilIdle();
    return replies > 0 ? 0 : 1;
}
