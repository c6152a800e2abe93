#pragma once

#include "platform/ui/CAppShellUI.h"
#include "platform/ui/CExternalUI.h"
#include "platform/ui/CNavigationUI.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <memory>
#include <vector>

class QQuickWindow;
class QmlAlertPresenter;
class QmlMenuModel;
class QmlShareSheet;

// The window and its frame in Qt Quick: loads the views, hands them the adapters, and
// plays the navigation role. Like a navigation stack it holds the screens it shows and
// tells them when they load, appear and disappear; each screen's page is found by the
// screen's name and bound to the screen's view adapter.
class QmlAppShell : public QObject, public CAppShellUI, public CNavigationUI, public CExternalUI
{
    Q_OBJECT
    Q_PROPERTY(bool tablet READ isTabletLayout CONSTANT)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY barColorChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString build READ build CONSTANT)
    Q_PROPERTY(QString dataFolder READ dataFolder CONSTANT)
    Q_PROPERTY(QString serverListFile READ serverListFile CONSTANT)
public:
    enum class Layout { Auto, Phone, Tablet };
    static constexpr int kTabletMinimumWidth = 700;

    explicit QmlAppShell(Layout layout, QObject *parent = nullptr);
    ~QmlAppShell() override;

    bool isTabletLayout() const override { return m_tablet; }
    void buildFrame(CRootViewController *menu) override;
    void setNavigationBarColor(int red, int green, int blue) override;
    void showWindow() override;

    void pushViewController(const std::shared_ptr<CViewController> &screen) override;
    void popViewController() override;
    void detailViewShowViewController(const std::shared_ptr<CViewController> &screen) override;

    bool openURL(const QUrl &url) override;

    QColor barColor() const { return m_barColor; }
    QString version() const;
    QString build() const;
    QString dataFolder() const;
    QString serverListFile() const;

    QQuickWindow *window() const;
    QmlAlertPresenter *alerts() const { return m_alerts.get(); }
    // Opens one of the shell's own pages ("menu", "about", "settings") or the
    // recommend sheet ("recommend"); false for an unknown name.
    Q_INVOKABLE bool showPage(const QString &name);
    // The back button of a pushed screen.
    Q_INVOKABLE void goBack() { popViewController(); }
    // The view adapter of the screen on top (the detail area's on a tablet), or nullptr.
    QObject *currentScreenView() const;

signals:
    void barColorChanged();
    void screenPushed(const QString &screen, QObject *view);
    void screenPopped();
    void detailShown(const QString &screen, QObject *view);
    void pageRequested(const QString &page);

private:
    struct ShownScreen
    {
        std::shared_ptr<CViewController> controller;
        QObject *view = nullptr;
    };
    struct ScreenView
    {
        std::weak_ptr<CViewController> controller;
        std::unique_ptr<QObject> view;
    };
    QObject *viewFor(const std::shared_ptr<CViewController> &screen);
    void closeScreen(const CViewController *screen);
    void present(const ShownScreen &shown);
    static void retire(const ShownScreen &shown);
    void retireDetail();
    void retireStack();

    bool m_tablet = false;
    QColor m_barColor = QColor(240, 240, 240);
    CRootViewController *m_menu = nullptr;
    std::unique_ptr<QmlMenuModel> m_menuModel;
    std::unique_ptr<QmlAlertPresenter> m_alerts;
    std::unique_ptr<QmlShareSheet> m_share;
    std::vector<ShownScreen> m_stack;
    ShownScreen m_detail;
    // A screen's adapter lives as long as the screen, and a little longer: it goes when
    // the next adapter is made, so a page being taken down never loses what it binds to.
    std::vector<ScreenView> m_views;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
