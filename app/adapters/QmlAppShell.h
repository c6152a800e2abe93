#pragma once

#include "platform/ui/CAppShellUI.h"
#include "platform/ui/CExternalUI.h"
#include "platform/ui/CNavigationUI.h"

#include <QColor>
#include <QJSEngine>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

class QQuickWindow;
class QmlAlertPresenter;
class QmlBanner;
class QmlMenuModel;
class QmlThemePanel;
class DesktopColorScheme;

// The window and its frame in Qt Quick: loads the views, hands them the adapters, and
// plays the navigation role. Like a navigation stack it holds the screens it shows and
// tells them when they load, appear and disappear; each screen's page is found by the
// screen's name and bound to the screen's view adapter.
//
// The views reach the shell and its menu and alerts as the singletons AppShell, MenuModel
// and Alerts of the Ostrel module: each is the object of the shell that made the engine.
class QmlAppShell : public QObject, public CAppShellUI, public CNavigationUI, public CExternalUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppShell)
    QML_SINGLETON
    Q_PROPERTY(bool tablet READ isTabletLayout NOTIFY layoutChanged)
    Q_PROPERTY(int minimumWidth READ minimumWidth CONSTANT)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY barColorChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString build READ build CONSTANT)
    Q_PROPERTY(QString dataFolder READ dataFolder CONSTANT)
    Q_PROPERTY(QString qtVersion READ qtVersion CONSTANT)
    // The desktop prefers dark windows.
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    // The desktop's text size against the one the pages are drawn for.
    Q_PROPERTY(qreal fontScale READ fontScale NOTIFY fontScaleChanged)
public:
    enum class Layout { Auto, Phone, Tablet };
    // Windows at least this wide get the tablet layout (unless a layout is forced). Its
    // tool area beside the toolbar and the menu is then still as wide as a phone's own
    // window: a tool screen never gets narrower than on a phone.
    static constexpr int kTabletMinimumWidth = 800;
    // The narrowest window in which every control keeps its own place.
    static constexpr int kPhoneMinimumWidth = 360;

    explicit QmlAppShell(Layout layout, QObject *parent = nullptr);
    ~QmlAppShell() override;

    static QmlAppShell *create(QQmlEngine *engine, QJSEngine *) { return keptByShell(forEngine(engine)); }
    // The shell whose window the engine shows.
    static QmlAppShell *forEngine(const QQmlEngine *engine);
    // Hands one of the shell's objects to the views; the engine never deletes it.
    template <typename T>
    static T *keptByShell(T *object)
    {
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

    bool isTabletLayout() const override { return m_tablet; }
    void buildFrame(CRootViewController *menu) override;
    void setNavigationBarColor(int red, int green, int blue) override;
    void showWindow() override;
    CExternalUI *externalUI() override { return this; }

    void pushViewController(const std::shared_ptr<CViewController> &screen) override;
    void popViewController() override;
    void detailViewShowViewController(const std::shared_ptr<CViewController> &screen) override;
    // The screen at the root of the detail area.
    std::shared_ptr<CViewController> detailViewController() const override;
    // A screen that goes beside owner: pushed on a phone; on a tablet above owner when
    // owner is in the detail area (in place of any screen there above it), else at the
    // root of the detail area.
    void showBeside(const CViewController *owner, const std::shared_ptr<CViewController> &screen);

    bool openURL(const QUrl &url) override;

    QColor barColor() const { return m_barColor; }
    bool isDark() const;
    // Whether isDark says the desktop's preference yet (it is read without waiting).
    bool appearanceSettled() const;
    static qreal fontScale();
    QString version() const;
    QString build() const;
    QString dataFolder() const;
    // The Qt the program runs with.
    static QString qtVersion() { return QString::fromLatin1(qVersion()); }
    // Shows the data folder in the desktop's file manager; false when none opened it.
    Q_INVOKABLE bool openDataFolder() const;

    int minimumWidth() const { return m_forced && m_tablet ? kTabletMinimumWidth : kPhoneMinimumWidth; }
    // The first window's size: the layout's own size, within the screen's available area.
    static QSize initialWindowSize(bool tablet, const QSize &available);
    // Switches between the phone and the tablet frame; the screen on show moves to the
    // other frame with its run going on.
    void setTabletLayout(bool tablet);
    // A newly built frame asks for what the previous frame showed.
    Q_INVOKABLE void restoreFrame();

    QQuickWindow *window() const;
    QmlAlertPresenter *alerts() const { return m_alerts.get(); }
    QmlMenuModel *menuModel() const { return m_menuModel.get(); }
    QmlBanner *banner() const { return m_banner.get(); }
    QmlThemePanel *themes() const { return m_themes.get(); }
    // Opens one of the shell's own pages ("menu", "about", "settings"), the recommend
    // sheet ("recommend") or, on a tablet, the theme panel ("theme"); false for an
    // unknown name.
    Q_INVOKABLE bool showPage(const QString &name);
    // Back: a phone leaves the shell's page on show for the menu; otherwise the screen
    // on top of the stack is popped.
    Q_INVOKABLE void goBack();
    // The view adapter of the screen on top (the detail area's on a tablet), or nullptr.
    QObject *currentScreenView() const;

signals:
    void barColorChanged();
    void darkChanged();
    void fontScaleChanged();
    void layoutChanged();
    void screenPushed(const QString &screen, QObject *view, bool animated);
    void screenPopped();
    void detailShown(const QString &screen, QObject *view);
    // A screen shown above the one on show in the detail area, and that one leaving.
    void detailPushed(const QString &screen, QObject *view);
    void detailPopped();
    void pageRequested(const QString &page);

protected:
    // Follows the application's font.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void windowClosing();

private:
    struct ShownScreen
    {
        std::shared_ptr<CViewController> controller;
        QObject *view = nullptr;
        // Opened beside the screen below it: the two move between the layouts together.
        bool beside = false;
    };
    struct ScreenView
    {
        std::weak_ptr<CViewController> controller;
        std::unique_ptr<QObject> view;
    };
    QObject *viewFor(const std::shared_ptr<CViewController> &screen);
    std::unique_ptr<QObject> makeView(const std::shared_ptr<CViewController> &screen);
    void closeScreen(const CViewController *screen);
    void present(const ShownScreen &shown);
    static void retire(const ShownScreen &shown);
    void retireDetail();
    // The detail area's screens above its first keep ones leave.
    void dropDetailsAbove(size_t keep);
    void push(const ShownScreen &shown);
    void retireStack();
    void retireAll();
    void followWindowWidth(int width);
    void moveScreensToLayout(bool tablet);

    bool m_tablet = false;
    bool m_forced = false;
    // The shell's own page on show ("about", "settings"), empty when none.
    QString m_page;
    QColor m_barColor = QColor(240, 240, 240);
    CRootViewController *m_menu = nullptr;
    std::unique_ptr<QmlMenuModel> m_menuModel;
    std::unique_ptr<QmlAlertPresenter> m_alerts;
    std::unique_ptr<QmlBanner> m_banner;
    std::unique_ptr<QmlThemePanel> m_themes;
    std::unique_ptr<DesktopColorScheme> m_colorScheme;
    std::vector<ShownScreen> m_stack;
    // The tablet's detail area: the screen at its root, then those opened beside it.
    std::vector<ShownScreen> m_details;
    // A screen's adapter lives as long as the screen, and a little longer: it goes when
    // the next adapter is made, so a page being taken down never loses what it binds to.
    std::vector<ScreenView> m_views;
    // A child of the shell, so that the views' singletons find the shell (forEngine); it
    // is deleted first all the same, before the objects its views bind to.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
