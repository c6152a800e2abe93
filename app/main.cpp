#include "adapters/QmlAppShell.h"
#include "adapters/QmlScreenshot.h"
#include "core/CAppDelegate.h"
#include "core/CRootViewController.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

bool wantsScreenshot(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 || std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return true;
    }
    return false;
}

// Opens the tool menu row of a tool screen named on the command line ("ping").
bool openToolScreen(CRootViewController *menu, const QString &name)
{
    static const std::pair<const char *, uint64_t> kTools[] = {{"ping", FeatureTypePing},
                                                               {"traceroute", FeatureTypeTraceRoute},
                                                               {"dns", FeatureTypeDNSLookup},
                                                               {"portscan", FeatureTypePortScan},
                                                               {"whois", FeatureTypeWhois}};
    for (const auto &[toolName, feature] : kTools) {
        if (name != QLatin1String(toolName))
            continue;
        for (size_t row = 0; row < menu->featureArray.size(); ++row) {
            if (menu->featureArray[row]->featureType == feature && menu->canOpenFeature(feature)) {
                menu->didSelectRowAtIndex(int(row));
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // A screenshot needs no display: render offscreen unless told otherwise.
    if (wantsScreenshot(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ostrel Pro"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrel"));
    // Basic with our own colours looks the same offscreen and on screen.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ostrel Pro network diagnostics"));
    parser.addHelpOption();
    const QCommandLineOption layoutOption(QStringLiteral("layout"),
                                          QStringLiteral("Force the phone or tablet layout."),
                                          QStringLiteral("phone|tablet"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("Render a screen to a PNG file and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption screenOption(QStringLiteral("screen"),
                                          QStringLiteral("Screen for --screenshot: menu, about, "
                                                         "settings, recommend, ping, traceroute, dns or whois "
                                                         "(default menu)."),
                                          QStringLiteral("name"), QStringLiteral("menu"));
    parser.addOptions({layoutOption, shotOption, screenOption});
    parser.process(app);

    QmlAppShell::Layout layout = QmlAppShell::Layout::Auto;
    const QString layoutName = parser.value(layoutOption);
    if (layoutName == u"phone")
        layout = QmlAppShell::Layout::Phone;
    else if (layoutName == u"tablet")
        layout = QmlAppShell::Layout::Tablet;
    else if (!layoutName.isEmpty()) {
        std::fprintf(stderr, "ostrel: --layout takes phone or tablet\n");
        return 2;
    }

    CAppDelegate delegate;
    QmlAppShell shell(layout);
    delegate.didFinishLaunching(&shell);
    if (!shell.window())
        return 1;

    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate,
                     [&delegate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
                             delegate.applicationDidEnterBackground();
                     });

    if (parser.isSet(shotOption)) {
        const QString screen = parser.value(screenOption);
        if (!shell.showPage(screen) && !openToolScreen(delegate.rootViewController(), screen)) {
            std::fprintf(stderr, "ostrel: unknown screen \"%s\"\n", qPrintable(screen));
            return 2;
        }
        const bool saved = QmlScreenshot::capture(shell.window(), parser.value(shotOption));
        if (!saved)
            std::fprintf(stderr, "ostrel: could not write %s\n", qPrintable(parser.value(shotOption)));
        return saved ? 0 : 1;
    }
    return app.exec();
}
