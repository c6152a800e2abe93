#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// A session bus of the test program's own (dbus-daemon), made the process's session bus:
// the app's bus is the process's, made at its first use, so one bus serves every test of
// the program. Start it in SetUpTestSuite, before anything touches the bus.
class PrivateSessionBus
{
public:
    static void start()
    {
        process() = std::make_unique<QProcess>();
        process()->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (process()->waitForStarted() && process()->waitForReadyRead(10000))
            address() = QString::fromUtf8(process()->readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address().toUtf8());
    }
    static void stop()
    {
        process()->kill();
        process()->waitForFinished();
        process().reset();
    }
    // Empty when no bus could be started.
    static QString &address()
    {
        static QString value;
        return value;
    }

private:
    static std::unique_ptr<QProcess> &process()
    {
        static std::unique_ptr<QProcess> value;
        return value;
    }
};
