#include "QmlAppShell.h"

#include "AppVersion.h"
#include "DesktopColorScheme.h"
#include "Common/BuildNumber.h"
#include "Common/AppPaths.h"
#include "Common/Logging.h"
#include "core/CRootViewController.h"
#include "QmlAlertPresenter.h"
#include "QmlBanner.h"
#include "QmlLanNetworkList.h"
#include "QmlLanScanDetail.h"
#include "QmlLanScanView.h"
#include "QmlMenuModel.h"
#include "QmlPortScanSession.h"
#include "QmlServerList.h"
#include "QmlServerMonitorSession.h"
#include "QmlThemePanel.h"
#include "QmlTickedList.h"
#include "QmlToolPicker.h"
#include "QmlToolSession.h"
#include "QmlWhoisSession.h"
#include "platform/CUserDefaults.h"
#include "screens/CLanNetworkViewController.h"
#include "screens/CLanScanDetailViewController.h"
#include "screens/CLanScanViewController.h"
#include "screens/CPickTaskTypeViewController.h"
#include "screens/CPortScanViewController.h"
#include "screens/CServerListViewController.h"
#include "screens/CServerMonitorViewController.h"
#include "screens/CTickedListViewController.h"
#include "screens/CToolViewController.h"
#include "screens/CWhoisViewController.h"
#include "screens/ToolCatalog.h"

#include <QDesktopServices>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <typeindex>
#include <algorithm>
#include <unordered_map>

// Generated with the Ostrel QML module.
void qml_register_types_Ostrel();

namespace {

bool chooseTablet(QmlAppShell::Layout layout)
{
    if (layout != QmlAppShell::Layout::Auto)
        return layout == QmlAppShell::Layout::Tablet;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->availableGeometry().width() >= QmlAppShell::kTabletMinimumWidth;
}

// The pages' sizes are those of text beside the usual desktop font, 9 pt at 96 dpi.
constexpr qreal kDrawnFontPixels = 12;

} // namespace

QmlAppShell::QmlAppShell(Layout layout, QObject *parent)
    : QObject(parent), m_tablet(chooseTablet(layout)), m_forced(layout != Layout::Auto), m_alerts(std::make_unique<QmlAlertPresenter>(nullptr)),
      m_banner(std::make_unique<QmlBanner>(nullptr)), m_themes(std::make_unique<QmlThemePanel>(nullptr)),
      m_colorScheme(std::make_unique<DesktopColorScheme>())
{
    connect(m_colorScheme.get(), &DesktopColorScheme::changed, this, &QmlAppShell::darkChanged);
    qGuiApp->installEventFilter(this);
    CAlertView::setPresenter(m_alerts.get());
    CBanner::setPresenter(m_banner.get());
}

QmlAppShell::~QmlAppShell()
{
    retireAll();
    if (CAlertView::presenter() == m_alerts.get())
        CAlertView::setPresenter(nullptr);
    if (CBanner::presenter() == m_banner.get())
        CBanner::setPresenter(nullptr);
    m_engine.reset();   // the views go before the objects they bind to
}

void QmlAppShell::buildFrame(CRootViewController *menu)
{
    m_menu = menu;
    menu->setFeatures(ToolCatalog::menuFeatures());
    m_menuModel = std::make_unique<QmlMenuModel>(menu);
    menu->setUI(m_menuModel.get(), this, m_alerts.get(), this);
    menu->viewDidLoad();
    menu->viewDidAppear();
    // Only the tablet frame has a background picture.
    if (m_tablet)
        m_themes->prepare();

    // The module registers its types when first imported; naming the registration keeps
    // it in the program, which links the module statically.
    volatile auto registration = &qml_register_types_Ostrel;
    Q_UNUSED(registration);
    m_engine = std::make_unique<QQmlApplicationEngine>(this);
    // The module's qmldir lies at qrc:/Ostrel/qmldir.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
}

QmlAppShell *QmlAppShell::forEngine(const QQmlEngine *engine)
{
    return qobject_cast<QmlAppShell *>(engine->parent());
}

bool QmlAppShell::isDark() const
{
    return m_colorScheme->prefersDark();
}

bool QmlAppShell::appearanceSettled() const
{
    return m_colorScheme->settled();
}

// A larger desktop font makes the pages' text larger; a smaller one leaves it as drawn,
// the smallest that reads well on a touch screen.
qreal QmlAppShell::fontScale()
{
    return std::max(qreal(1), QFontInfo(QGuiApplication::font()).pixelSize() / kDrawnFontPixels);
}

bool QmlAppShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationFontChange)
        emit fontScaleChanged();
    return QObject::eventFilter(watched, event);
}

void QmlAppShell::setNavigationBarColor(int red, int green, int blue)
{
    m_barColor = QColor(red, green, blue);
    emit barColorChanged();
}

void QmlAppShell::showWindow()
{
    m_engine->load(QUrl(QStringLiteral("qrc:/Ostrel/Main.qml")));
    QQuickWindow *shown = window();
    if (!shown)
        return;
    const QScreen *screen = shown->screen();
    shown->resize(initialWindowSize(m_tablet, screen ? screen->availableGeometry().size() : QSize()));
    // By name: the signal's argument type is not public.
    connect(shown, SIGNAL(closing(QQuickCloseEvent *)), this, SLOT(windowClosing()));
    m_themes->setWindow(shown);
    if (!m_forced) {
        // Queued: a frame is never rebuilt inside a resize in progress.
        connect(shown, &QWindow::widthChanged, this, &QmlAppShell::followWindowWidth, Qt::QueuedConnection);
    }
    shown->show();
}

QSize QmlAppShell::initialWindowSize(bool tablet, const QSize &available)
{
    const QSize preferred = tablet ? QSize(1180, 820) : QSize(390, 844);
    if (!available.isValid())
        return preferred;
    const QSize minimum(tablet ? kTabletMinimumWidth : kPhoneMinimumWidth, 480);
    // The screen's height wins over the minimum: a window taller than the screen (a small
    // one, or one at a large scale) hides its bottom edge and the controls there.
    const QSize size = preferred.boundedTo(available).expandedTo(minimum);
    return {size.width(), std::min(size.height(), available.height())};
}

void QmlAppShell::followWindowWidth(int width)
{
    setTabletLayout(width >= kTabletMinimumWidth);
}

void QmlAppShell::setTabletLayout(bool tablet)
{
    if (tablet == m_tablet)
        return;
    m_tablet = tablet;
    qCDebug(lcUi) << "layout:" << (tablet ? "tablet" : "phone");
    if (m_menu)
        m_menu->setTabletLayout(tablet);
    moveScreensToLayout(tablet);
    if (tablet)
        m_themes->prepare();
    else
        m_themes->closeThemeSettings();
    for (const ScreenView &entry : m_views) {
        if (auto *session = qobject_cast<QmlToolSession *>(entry.view.get()))
            session->setTablet(tablet);
    }
    emit layoutChanged();
}

// The tablet shows a tool screen in its detail area where the phone pushes it onto its
// stack; the screen moves over without leaving, so its run goes on.
// A screen opened beside another (a LAN device's detail) moves with it.
void QmlAppShell::moveScreensToLayout(bool tablet)
{
    if (tablet && !m_stack.empty()) {
        auto first = std::prev(m_stack.end());
        while (first->beside && first != m_stack.begin())
            --first;
        m_details.assign(first, m_stack.end());
        m_details.front().beside = false;
        m_stack.erase(first, m_stack.end());
        retireStack();
    } else if (!tablet && !m_details.empty()) {
        m_stack.insert(m_stack.end(), m_details.begin(), m_details.end());
        m_details.clear();
    }
}

void QmlAppShell::restoreFrame()
{
    if (!m_page.isEmpty())
        emit pageRequested(m_page);
    for (const ShownScreen &shown : m_stack)
        emit screenPushed(shown.controller->screenName(), shown.view, false);
    for (const ShownScreen &shown : m_details) {
        if (&shown == &m_details.front())
            emit detailShown(shown.controller->screenName(), shown.view);
        else
            emit detailPushed(shown.controller->screenName(), shown.view);
    }
}

QQuickWindow *QmlAppShell::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

namespace {

// A tool screen's session adapter, playing its tool-session role.
template <typename Session, typename Screen>
std::unique_ptr<Session> toolSession(const std::shared_ptr<Screen> &tool, const std::function<void()> &close,
                                     bool tablet)
{
    auto session = std::make_unique<Session>(tool, close, tablet);
    tool->setUI(session.get());
    return session;
}

// The session adapter of a tool screen that asks for one more role of it (setRole).
template <typename Session, typename Screen, typename Role>
std::unique_ptr<QObject> toolSessionWithRole(const std::shared_ptr<CViewController> &screen,
                                             const std::function<void()> &close, bool tablet,
                                             void (Screen::*setRole)(Role *))
{
    auto tool = std::static_pointer_cast<Screen>(screen);
    auto session = toolSession<Session>(tool, close, tablet);
    (tool.get()->*setRole)(session.get());
    return session;
}

} // namespace

// By the screen's own class: a tool screen without an adapter of its own gets the plain
// tool session, whatever tool it is.
std::unique_ptr<QObject> QmlAppShell::makeView(const std::shared_ptr<CViewController> &screen)
{
    const CViewController *key = screen.get();
    const std::function<void()> close = [this, key] { closeScreen(key); };
    using Maker = std::function<std::unique_ptr<QObject>()>;
    const std::unordered_map<std::type_index, Maker> makers = {
        {typeid(CWhoisViewController), [&] {
             return toolSessionWithRole<QmlWhoisSession>(screen, close, m_tablet, &CWhoisViewController::setServerUI);
         }},
        {typeid(CPortScanViewController), [&] {
             return toolSessionWithRole<QmlPortScanSession>(screen, close, m_tablet,
                                                            &CPortScanViewController::setPortScanUI);
         }},
        {typeid(CServerMonitorViewController), [&] {
             return toolSessionWithRole<QmlServerMonitorSession>(screen, close, m_tablet,
                                                                 &CServerMonitorViewController::setMonitorUI);
         }},
        {typeid(CLanScanViewController), [&]() -> std::unique_ptr<QObject> {
             auto lan = std::static_pointer_cast<CLanScanViewController>(screen);
             const auto showDetail = [this, key](const std::shared_ptr<CViewController> &detail) {
                 showBeside(key, detail);
             };
             const auto closeOne = [this](const CViewController *shown) { closeScreen(shown); };
             auto scanView = std::make_unique<QmlLanScanView>(lan, QmlLanScanView::Places{showDetail, closeOne});
             lan->setUI(scanView.get());
             return scanView;
         }},
        {typeid(CLanScanDetailViewController), [&]() -> std::unique_ptr<QObject> {
             auto detail = std::static_pointer_cast<CLanScanDetailViewController>(screen);
             auto detailView = std::make_unique<QmlLanScanDetail>(detail, close);
             detail->setUI(detailView.get());
             detail->setNavigation(this, detailView.get());
             return detailView;
         }},
        {typeid(CLanNetworkViewController), [&]() -> std::unique_ptr<QObject> {
             auto networks = std::static_pointer_cast<CLanNetworkViewController>(screen);
             auto list = std::make_unique<QmlLanNetworkList>(networks, close);
             networks->setUI(list.get(), this);
             return list;
         }},
        {typeid(CServerListViewController), [&]() -> std::unique_ptr<QObject> {
             auto servers = std::static_pointer_cast<CServerListViewController>(screen);
             auto list = std::make_unique<QmlServerList>(servers);
             servers->setUI(list.get(), this);
             servers->setSearchBarUI(list.get());
             servers->setEditHostUI(list.get());
             return list;
         }},
        {typeid(CPickTaskTypeViewController), [&]() -> std::unique_ptr<QObject> {
             auto picker = std::static_pointer_cast<CPickTaskTypeViewController>(screen);
             auto tools = std::make_unique<QmlToolPicker>(picker);
             picker->setUI(tools.get(), this);
             return tools;
         }},
    };
    const CViewController &shown = *screen;
    if (const auto found = makers.find(typeid(shown)); found != makers.end())
        return found->second();
    if (auto ticked = std::dynamic_pointer_cast<CTickedListViewController>(screen)) {
        auto list = std::make_unique<QmlTickedList>(ticked);
        ticked->setUI(list.get(), this);
        return list;
    }
    if (auto tool = std::dynamic_pointer_cast<CToolViewController>(screen))
        return toolSession<QmlToolSession>(tool, close, m_tablet);
    return nullptr;
}

QObject *QmlAppShell::viewFor(const std::shared_ptr<CViewController> &screen)
{
    std::erase_if(m_views, [](const ScreenView &entry) { return entry.controller.expired(); });
    for (const ScreenView &entry : m_views) {
        if (entry.controller.lock() == screen)
            return entry.view.get();
    }
    std::unique_ptr<QObject> view = makeView(screen);
    QObject *made = view.get();
    m_views.push_back({screen, std::move(view)});
    return made;
}

void QmlAppShell::present(const ShownScreen &shown)
{
    shown.controller->viewDidLoad();
    shown.controller->viewDidAppear();
}

void QmlAppShell::retire(const ShownScreen &shown)
{
    if (shown.controller)
        shown.controller->viewWillDisappear();
}

void QmlAppShell::retireDetail()
{
    dropDetailsAbove(0);
}

void QmlAppShell::dropDetailsAbove(size_t keep)
{
    while (m_details.size() > keep) {
        const ShownScreen top = m_details.back();
        m_details.pop_back();
        retire(top);
        if (keep > 0)
            emit detailPopped();
    }
}

void QmlAppShell::retireStack()
{
    while (!m_stack.empty()) {
        retire(m_stack.back());
        m_stack.pop_back();
    }
}

void QmlAppShell::retireAll()
{
    retireDetail();
    retireStack();
}

void QmlAppShell::windowClosing()
{
    // Screens on show leave as when the user leaves them: a running tool stops, and what
    // it posts on stopping (ping's statistics) reaches its transcript and log now, while
    // the event loop still runs.
    qCDebug(lcUi) << "window closing";
    retireAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// A screen above the detail area's root goes back to the one below it.
void QmlAppShell::closeScreen(const CViewController *screen)
{
    if (!m_details.empty() && m_details.front().controller.get() == screen) {
        detailViewShowViewController(nullptr);
    } else if (!m_details.empty() && m_details.back().controller.get() == screen) {
        dropDetailsAbove(m_details.size() - 1);
        m_details.back().controller->viewDidAppear();
    } else if (!m_stack.empty() && m_stack.back().controller.get() == screen) {
        popViewController();
    }
}

void QmlAppShell::pushViewController(const std::shared_ptr<CViewController> &screen)
{
    if (screen)
        push({screen, viewFor(screen)});
}

void QmlAppShell::push(const ShownScreen &shown)
{
    m_page.clear();
    m_stack.push_back(shown);
    emit screenPushed(shown.controller->screenName(), shown.view, true);
    present(shown);
}

void QmlAppShell::popViewController()
{
    if (m_stack.empty())
        return;
    const ShownScreen top = m_stack.back();
    m_stack.pop_back();
    retire(top);
    emit screenPopped();
    // The screen below comes into view again (a list reloads).
    if (!m_stack.empty())
        m_stack.back().controller->viewDidAppear();
    else if (m_menu)
        m_menu->viewDidAppear();
}

void QmlAppShell::detailViewShowViewController(const std::shared_ptr<CViewController> &screen)
{
    retireDetail();
    m_page.clear();
    if (!screen) {
        emit detailShown(QString(), nullptr);
        return;
    }
    m_details = {{screen, viewFor(screen)}};
    emit detailShown(screen->screenName(), m_details.front().view);
    present(m_details.front());
}

std::shared_ptr<CViewController> QmlAppShell::detailViewController() const
{
    return m_details.empty() ? nullptr : m_details.front().controller;
}

void QmlAppShell::showBeside(const CViewController *owner, const std::shared_ptr<CViewController> &screen)
{
    const ShownScreen shown{screen, viewFor(screen), true};
    if (!m_tablet) {
        push(shown);
        return;
    }
    const auto place = std::find_if(m_details.begin(), m_details.end(),
                                    [owner](const ShownScreen &entry) { return entry.controller.get() == owner; });
    if (place == m_details.end()) {
        detailViewShowViewController(screen);
        return;
    }
    dropDetailsAbove(size_t(place - m_details.begin()) + 1);
    m_page.clear();
    m_details.push_back(shown);
    emit detailPushed(screen->screenName(), shown.view);
    present(shown);
}

QObject *QmlAppShell::currentScreenView() const
{
    if (!m_details.empty())
        return m_details.back().view;
    return m_stack.empty() ? nullptr : m_stack.back().view;
}

bool QmlAppShell::openURL(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QString QmlAppShell::version() const { return QStringLiteral(OSTREL_VERSION_STRING); }
QString QmlAppShell::build() const { return BuildNumber::text(); }
QString QmlAppShell::dataFolder() const { return AppPaths::home(); }

bool QmlAppShell::openDataFolder() const
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(dataFolder()));
}

void QmlAppShell::goBack()
{
    if (!m_tablet && !m_page.isEmpty())
        showPage(QStringLiteral("menu"));
    else
        popViewController();
}

bool QmlAppShell::showPage(const QString &name)
{
    if (name == u"recommend") {
        if (m_menu)
            m_menu->recommendButtonClick();
        return true;
    }
    if (name == u"theme") {
        if (m_tablet)
            m_themes->show();
        return m_tablet;
    }
    if (name != u"menu" && name != u"about" && name != u"settings")
        return false;
    m_page = name == u"menu" ? QString() : name;
    // These pages take the place of the screens on show there.
    if (m_tablet) {
        retireDetail();
    } else if (name == u"menu") {
        retireStack();
        if (m_menu)
            m_menu->viewDidAppear();
    }
    emit pageRequested(name);
    return true;
}

