// Runs DNS lookups with CDNSWrapper in this process and prints what its delegate heard as
// JSON: [{"event": "didResponse"|"didDNSLookupFailed", "mainThread": bool, "text": ...}].
// The DNS tests start it with `ip netns exec`, so that the resolver reads the test
// namespace's resolv.conf.
//
//   dns_lookup_probe NAME [NAME...]   one engine; every name after the first is a
//                                     further resolveHostName on the same engine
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: dns_lookup_probe NAME [NAME...]\n");
        return 2;
    }
    Recorder recorder;
    CDNSWrapper engine(&recorder);
    for (int index = 1; index < argc; ++index)
        engine.resolveHostName(QString::fromLocal8Bit(argv[index]));
    if (!engine.queryThread)
        return 1;
    // The thread goes once it has ended; what it posted before ending is delivered first.
    QObject::connect(engine.queryThread, &QObject::destroyed, &app, &QCoreApplication::quit);
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
    const int result = app.exec();
    std::fputs(QJsonDocument(recorder.events).toJson().constData(), stdout);
    return result;
}
