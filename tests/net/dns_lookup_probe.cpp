// Runs DNS lookups with CDNSWrapper in this process and prints what its delegate heard as
// JSON: [{"event": "didResponse"|"didDNSLookupFailed", "mainThread": bool, "text": ...}].
// The DNS tests start it with `ip netns exec`, so that the resolver reads the test
// namespace's resolv.conf.
//
//   dns_lookup_probe [--cancel] NAME [NAME...]
//       one engine; every name after the first is a further resolveHostName on the same
//       engine; with --cancel the engine is cancelled right after the last one
#include "engines/CDNSWrapper.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>

namespace {

class Recorder : public CDNSWrapperDelegate
{
public:
    void didResponse(const QString &text) override { add(QStringLiteral("didResponse"), text); }
    void didDNSLookupFailed() override { add(QStringLiteral("didDNSLookupFailed"), QJsonValue()); }

    QJsonArray events;

private:
    void add(const QString &event, const QJsonValue &text)
    {
        events.append(QJsonObject { { "event", event },
                                    { "mainThread", QThread::currentThread() == qApp->thread() },
                                    { "text", text } });
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList names = app.arguments().mid(1);
    const bool cancel = !names.isEmpty() && names.front() == "--cancel";
    if (cancel)
        names.removeFirst();
    if (names.isEmpty()) {
        std::fprintf(stderr, "usage: dns_lookup_probe [--cancel] NAME [NAME...]\n");
        return 2;
    }
    Recorder recorder;
    CDNSWrapper engine(&recorder);
    for (const QString &name : names)
        engine.resolveHostName(name);
    if (!engine.queryThread)
        return 1;
    // The thread goes once it has ended; what it posted before ending is delivered first.
    QObject::connect(engine.queryThread, &QObject::destroyed, &app, &QCoreApplication::quit);
    if (cancel)
        engine.cancel();
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
    const int result = app.exec();
    std::fputs(QJsonDocument(recorder.events).toJson().constData(), stdout);
    return result;
}
