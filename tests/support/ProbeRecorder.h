#pragma once

#include "engines/CPortScanWrapper.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

// Records the outcomes a probe object delivers, with the time each took since start().
struct ProbeRecorder : CPortScanWrapperDelegate
{
    void didConnectPort() override { ++opened; elapsedMs << clock.elapsed(); }
    void didFailedToConnectPort(const QString &error) override { errors << error; elapsedMs << clock.elapsed(); }

    int outcomes() const { return opened + int(errors.size()); }
    void start() { clock.start(); }
    // Waits for `count` outcomes (up to `limitMs`), then a little longer so that an extra
    // one would show.
    bool waitFor(int count, int limitMs = 5000)
    {
        const bool reached = QTest::qWaitFor([&] { return outcomes() >= count; }, limitMs);
        QTest::qWait(2 * CPortScanWrapper::kTimeoutMs);
        return reached;
    }

    int opened = 0;
    QStringList errors;
    QList<qint64> elapsedMs;
    QElapsedTimer clock;
};
