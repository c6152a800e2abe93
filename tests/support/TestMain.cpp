// The test main owns the application object that Qt's event loop, timers, file
// watchers and the Qt Quick scene need.
#include <QGuiApplication>
#include <QQuickStyle>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // No test sweeps or wakes the machine's network, also when run without CTest.
    qputenv("OSTREL_TEST_GUARD", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
