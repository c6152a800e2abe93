#include "QmlAppShell.h"

#include "AppVersion.h"
#include "Common/AppPaths.h"
#include "Common/LocalizedStrings.h"
#include "QmlAlertPresenter.h"
#include "QmlMenuModel.h"
#include "core/CRootViewController.h"
#include "platform/CUserDefaults.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>

namespace {

bool chooseTablet(QmlAppShell::Layout layout)
{
    if (layout != QmlAppShell::Layout::Auto)
        return layout == QmlAppShell::Layout::Tablet;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->availableGeometry().width() >= QmlAppShell::kTabletMinimumWidth;
}

// Lets the views look up texts of the strings table: tr_("NavBar_Start_Key").
class QmlStrings : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString text(const QString &key) const { return LocalizedStrings::text(key); }
};

} // namespace

QmlAppShell::QmlAppShell(Layout layout, QObject *parent)
    : QObject(parent), m_tablet(chooseTablet(layout)), m_alerts(std::make_unique<QmlAlertPresenter>())
{
    CAlertView::setPresenter(m_alerts.get());
}

QmlAppShell::~QmlAppShell()
{
    if (CAlertView::presenter() == m_alerts.get())
        CAlertView::setPresenter(nullptr);
    m_engine.reset();   // the views go before the objects they bind to
}

void QmlAppShell::buildFrame(CRootViewController *menu)
{
    m_menu = menu;
    m_menuModel = std::make_unique<QmlMenuModel>(menu);
    menu->setUI(m_menuModel.get(), this, m_alerts.get(), this);
    menu->viewDidLoad();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    QQmlContext *context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("shell"), this);
    context->setContextProperty(QStringLiteral("menuModel"), m_menuModel.get());
    context->setContextProperty(QStringLiteral("alerts"), m_alerts.get());
    context->setContextProperty(QStringLiteral("strings"), new QmlStrings(m_engine.get()));
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/qml/Theme.qml")), "Ostrel", 1, 0, "Theme");
}

void QmlAppShell::setNavigationBarColor(int red, int green, int blue)
{
    m_barColor = QColor(red, green, blue);
    emit barColorChanged();
}

void QmlAppShell::showWindow()
{
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    if (QQuickWindow *shown = window())
        shown->show();
}

QQuickWindow *QmlAppShell::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

void QmlAppShell::pushViewController(const std::shared_ptr<CViewController> &screen)
{
    if (screen)
        emit screenPushed(screen->screenName());
}

void QmlAppShell::popViewController()
{
    emit screenPopped();
}

void QmlAppShell::detailViewShowViewController(const std::shared_ptr<CViewController> &screen)
{
    emit detailShown(screen ? screen->screenName() : QString());
}

bool QmlAppShell::openURL(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QString QmlAppShell::version() const { return QStringLiteral(OSTREL_VERSION_STRING); }
QString QmlAppShell::build() const { return QStringLiteral(OSTREL_BUILD_STRING); }
QString QmlAppShell::dataFolder() const { return AppPaths::home(); }
QString QmlAppShell::serverListFile() const { return CUserDefaults::serverListFile(); }

bool QmlAppShell::showPage(const QString &name)
{
    if (name == u"recommend") {
        if (m_menu)
            m_menu->recommendButtonClick();
        return true;
    }
    if (name != u"menu" && name != u"about" && name != u"settings")
        return false;
    emit pageRequested(name);
    return true;
}

#include "QmlAppShell.moc"
