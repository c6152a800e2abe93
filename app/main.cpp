#include "AppVersion.h"
#include "BuildStamp.h"
#include "Common/BuildNumber.h"
#include "adapters/QmlAppShell.h"
#include "adapters/QmlScreenshot.h"
#include "core/CAppDelegate.h"
#include "core/CRootViewController.h"
#include "engines/RawIcmpBroker.h"
#include "lan/CLanScanWrapper.h"
#include "screens/CLanScanViewController.h"
#include "screens/CPickTaskTypeViewController.h"
#include "screens/CServerListViewController.h"
#include "screens/ToolCatalog.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

bool hasArgument(int argc, char **argv, std::initializer_list<const char *> names)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *name : names) {
            const size_t length = std::strlen(name);
            if (std::strncmp(argv[i], name, length) == 0 && (argv[i][length] == 0 || argv[i][length] == '='))
                return true;
        }
    }
    return false;
}

void describeApplication()
{
    BuildNumber::set(QStringLiteral(OSTREL_BUILD_STRING));
    QCoreApplication::setApplicationName(QStringLiteral("Ostrel Pro"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral(OSTREL_VERSION_STRING " (build " OSTREL_BUILD_STRING ")"));
}

struct Options
{
    QCommandLineOption layout{QStringLiteral("layout"), QStringLiteral("Force the phone or tablet layout."),
                              QStringLiteral("phone|tablet")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("Render a screen to a PNG file and quit."), QStringLiteral("file")};
    QCommandLineOption screen{QStringLiteral("screen"),
                              QStringLiteral("Screen for --screenshot: menu, about, settings, recommend, theme, %1, lan, "
                                             "landetail, recent, servers, or the first saved server's picker or edit "
                                             "panel (default menu).")
                                  .arg(ToolCatalog::toolNames()),
                              QStringLiteral("name"), QStringLiteral("menu")};
};

void configureParser(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(QStringLiteral("Ostrel Pro network diagnostics"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({options.layout, options.screenshot, options.screen});
}

// --help and --version print and exit; they need no display.
void answerInfoOptions(int argc, char **argv)
{
    if (!hasArgument(argc, argv, {"-h", "--help", "--help-all", "-v", "--version"}))
        return;
    QCoreApplication app(argc, argv);
    describeApplication();
    QCommandLineParser parser;
    const Options options;
    configureParser(parser, options);
    parser.process(app);   // exits after printing
}

// Opens the menu row of a screen named on the command line ("ping", "lan", "recent").
bool openToolScreen(CRootViewController *menu, const QString &name)
{
    const int row = menu->rowNamed(name);
    if (row < 0 || !menu->canOpenFeature(menu->featureArray[size_t(row)]->featureType))
        return false;
    menu->didSelectRowAtIndex(row);
    return true;
}

// The tool picker of the first saved server ("picker"), or its edit panel ("edit").
bool openServerPicker(CRootViewController *menu, const QString &name)
{
    if ((name != u"picker" && name != u"edit") || !openToolScreen(menu, QStringLiteral("servers")))
        return false;
    const auto list = std::dynamic_pointer_cast<CServerListViewController>(menu->heldScreen(FeatureTypeServerList));
    if (!list || list->serverArray.empty())
        return false;
    list->didSelectRowAtIndex(0);
    if (name == u"edit")
        list->pickTaskViewController->editButtonClick();
    return true;
}

// Without a GPU, Qt Quick's default OpenGL backend draws through Mesa's software
// rasteriser, which costs about 80 MB more resident memory than Qt Quick's own software
// renderer and draws these flat pages no better. So a machine without a DRM render node
// gets the software renderer; QT_QUICK_BACKEND or QSG_RHI_BACKEND still choose.
void chooseSceneBackend()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    const QDir devices(QStringLiteral("/dev/dri"));
    if (devices.entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

bool parseLayout(const QString &name, QmlAppShell::Layout *layout)
{
    if (name.isEmpty())
        *layout = QmlAppShell::Layout::Auto;
    else if (name == u"phone")
        *layout = QmlAppShell::Layout::Phone;
    else if (name == u"tablet")
        *layout = QmlAppShell::Layout::Tablet;
    else
        return false;
    return true;
}

// Runs the event loop until ready() holds, milliseconds at most.
template <typename Ready>
void awaitUntil(Ready ready, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!ready() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The LAN row needs the permission answer and the current network, which arrive a moment
// after start-up; a screenshot of it waits for them (3 s at most).
void awaitLanEntry(const CAppDelegate &delegate)
{
    awaitUntil([&] { return delegate.isLocationEnabled() && CLanScanWrapper::sharedLanScanAgent()->hasWirelessNetwork(); },
               3000);
}

// The first saved network on its scan screen, with the detail of its first device (of the
// network itself when it has none) opened from there. No scan: a saved network has one.
bool openSavedLanDetail(QmlAppShell &shell)
{
    const QList<NetworkNodePtr> saved = CNetworkNode::savedNetworks().networks;
    if (saved.isEmpty())
        return false;
    auto scan = std::make_shared<CLanScanViewController>(saved.constFirst());
    shell.showToolScreen(scan);   // where the app opens it: the tablet's detail area
    if (scan->deviceCount() > 0)
        scan->didSelectRowAtIndex(0);
    else
        scan->headerClick();
    return true;
}

int takeScreenshot(QmlAppShell &shell, CAppDelegate &delegate, const QString &screen, const QString &file)
{
    // The desktop's light or dark preference comes a moment after start-up too.
    awaitUntil([&] { return shell.appearanceSettled(); }, 5000);
    if (screen == u"lan")
        awaitLanEntry(delegate);
    if (screen == u"landetail" && !openSavedLanDetail(shell)) {
        std::fprintf(stderr, "ostrel: no saved network to show\n");
        return 2;
    }
    if (screen != u"landetail" && !shell.showPage(screen) && !openToolScreen(delegate.rootViewController(), screen)
        && !openServerPicker(delegate.rootViewController(), screen)) {
        std::fprintf(stderr, "ostrel: unknown screen \"%s\"\n", qPrintable(screen));
        return 2;
    }
    const bool saved = QmlScreenshot::capture(shell.window(), file);
    if (!saved)
        std::fprintf(stderr, "ostrel: could not write %s\n", qPrintable(file));
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    RawIcmpBroker::startIfPrivileged();
    answerInfoOptions(argc, argv);
    // A screenshot needs no display: render offscreen unless told otherwise.
    if (hasArgument(argc, argv, {"--screenshot"}) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    chooseSceneBackend();
    QGuiApplication app(argc, argv);
    describeApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("app.ostrel.Ostrel"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app_icon.svg")));
    // Basic with our own colours looks the same offscreen and on screen.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    const Options options;
    configureParser(parser, options);
    parser.process(app);

    QmlAppShell::Layout layout;
    if (!parseLayout(parser.value(options.layout), &layout)) {
        std::fprintf(stderr, "ostrel: --layout takes phone or tablet\n");
        return 2;
    }

    CAppDelegate delegate;
    QmlAppShell shell(layout);
    // A dark desktop's answer, which comes within milliseconds from a running portal, is
    // awaited a moment so that the window opens dark rather than turning dark; a portal
    // still starting up turns it dark a little later.
    awaitUntil([&] { return shell.appearanceSettled(); }, 300);
    delegate.didFinishLaunching(&shell);
    if (!shell.window())
        return 1;

    if (parser.isSet(options.screenshot))
        return takeScreenshot(shell, delegate, parser.value(options.screen), parser.value(options.screenshot));
    return app.exec();
}
