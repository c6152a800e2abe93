// The desktop's own file dialogs: a private session bus (dbus-daemon started by the test)
// on which a stand-in for the desktop portal answers the file chooser's SaveFile ("Save a
// copy…") and OpenFile (the theme panel's picture) with the file the user picked.
#include "Common/LocalizedStrings.h"
#include "shell/CThemeSettingViewController.h"
#include "support/PictureFiles.h"
#include "support/PrivateBusShellTest.h"

#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QScopeGuard>
#include <QUrl>

namespace {

// The portal's file chooser: remembers the request and answers it with chosenPath.
class FakeFileChooser : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    FakeFileChooser(QDBusConnection bus, QString chosenPath) : m_bus(bus), m_chosen(std::move(chosenPath)) {}

    QString method;
    QString parent;
    QVariantMap options;
    QString title;

public slots:
    QDBusObjectPath SaveFile(const QString &parentWindow, const QString &dialogTitle, const QVariantMap &dialogOptions,
                             const QDBusMessage &call)
    {
        return answer("SaveFile", parentWindow, dialogTitle, dialogOptions, call);
    }
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &dialogTitle, const QVariantMap &dialogOptions,
                             const QDBusMessage &call)
    {
        return answer("OpenFile", parentWindow, dialogTitle, dialogOptions, call);
    }

private:
    QDBusObjectPath answer(const char *called, const QString &parentWindow, const QString &dialogTitle,
                           const QVariantMap &dialogOptions, const QDBusMessage &call)
    {
        method = QString::fromLatin1(called);
        parent = parentWindow;
        title = dialogTitle;
        options = dialogOptions;
        QString sender = call.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, dialogOptions.value("handle_token").toString());
        // The user's answer comes later, as a signal of the request.
        QMetaObject::invokeMethod(this, [this, request] {
            QDBusMessage response = QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
            response << 0u << QVariantMap{{"uris", QStringList{QUrl::fromLocalFile(m_chosen).toString()}}};
            m_bus.send(response);
        }, Qt::QueuedConnection);
        return QDBusObjectPath(request);
    }

    QDBusConnection m_bus;
    QString m_chosen;
};

class SavePortalTest : public PrivateBusShellTest
{
protected:

    // The stand-in portal on the bus, answering with chosen.
    std::unique_ptr<FakeFileChooser> servePortal(const QString &chosen)
    {
        m_portal = QDBusConnection::connectToBus(PrivateSessionBus::address(), "fake-portal");
        EXPECT_TRUE(m_portal.isConnected());
        auto chooser = std::make_unique<FakeFileChooser>(m_portal, chosen);
        EXPECT_TRUE(m_portal.registerObject("/org/freedesktop/portal/desktop", chooser.get(), QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(m_portal.registerService("org.freedesktop.portal.Desktop"));
        return chooser;
    }
    // "Save a copy…" of a file of the ping screen.
    void saveACopy()
    {
        tap(item("toolMenuRow0"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toolPage"); }));
        ASSERT_TRUE(settled(shell->isTabletLayout() ? "detailStack" : "phoneStack"));
        const QString file = home() + "/shared.txt";
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("portal copy\n");
        out.close();
        qobject_cast<QmlToolSession *>(shell->currentScreenView())->presentShareSheet(file);
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("share_save"); }));
        tap(item("share_save"));
    }
    // The theme panel's add tile, with a picture on disk for the portal to hand back.
    static QString writePhoto(const QString &path)
    {
        EXPECT_TRUE(PictureFiles::write(path, PictureFiles::encoded(PictureFiles::noise(640, 480), "JPEG")));
        return path;
    }
    void addATheme()
    {
        tap(item("toolbar_theme"));
        ASSERT_TRUE(waitFor([&] { return visibleOnScreen("themePanel") && item("themeTiles")->property("count") == 4; }));
        tap(item("themeTile_3"));
    }

    QDBusConnection m_portal{QString()};
};

} // namespace

TEST_F(SavePortalTest, TheDesktopsDialogChoosesWhereTheCopyGoes)
{
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus("fake-portal"); });
    const QString target = home() + "/picked.txt";
    std::unique_ptr<FakeFileChooser> chooser = servePortal(target);

    start(QmlAppShell::Layout::Phone);
    ASSERT_NO_FATAL_FAILURE(saveACopy());

    EXPECT_TRUE(waitFor([&] { return readFile(target) == "portal copy\n"; }));
    EXPECT_EQ(chooser->method, "SaveFile");
    EXPECT_EQ(chooser->options.value("current_name").toString(), "shared.txt");
    EXPECT_EQ(chooser->title, LocalizedStrings::text("Share_Save_Copy_Key"));
    EXPECT_FALSE(visibleOnScreen("saveCopyDialog"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toast"); }));
    EXPECT_EQ(item("toastText")->property("text").toString(), LocalizedStrings::format("Share_Copy_Saved_Key", target));
}

// The theme panel's picture comes from the desktop's open dialog, not from the app's own.
TEST_F(SavePortalTest, TheDesktopsDialogPicksTheThemePicture)
{
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus("fake-portal"); });
    std::unique_ptr<FakeFileChooser> chooser = servePortal(writePhoto(home() + "/holiday.jpg"));

    start(QmlAppShell::Layout::Tablet);
    ASSERT_NO_FATAL_FAILURE(addATheme());
    const QString saved = CThemeSettingViewController::userThemeFolder() + "/user_theme_1.png";
    ASSERT_TRUE(waitFor([&] { return item("themeTiles")->property("count") == 5 && QFile::exists(saved); }));
    EXPECT_EQ(chooser->method, "OpenFile");
    EXPECT_EQ(chooser->title, LocalizedStrings::text("Theme_Picker_Title_Key"));
    EXPECT_TRUE(chooser->options.value("modal").toBool());
    QObject *ownPicker = window->findChild<QObject *>("themePicker");
    ASSERT_TRUE(ownPicker);
    EXPECT_FALSE(ownPicker->property("visible").toBool());
}

// On an X11 desktop both dialogs are modal to the app's window, given as their parent.
// Runs under Xvfb (gui_save_portal_x11); offscreen there is no window to name.
TEST_F(SavePortalTest, TheDesktopsDialogsAreModalToTheAppWindow)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "needs an X server (runs as gui_save_portal_x11)";
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus("fake-portal"); });
    std::unique_ptr<FakeFileChooser> chooser = servePortal(writePhoto(home() + "/holiday.jpg"));

    start(QmlAppShell::Layout::Tablet);
    const QString appWindow = QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    ASSERT_NO_FATAL_FAILURE(addATheme());
    ASSERT_TRUE(waitFor([&] { return chooser->method == "OpenFile" && item("themeTiles")->property("count") == 5; }));
    EXPECT_EQ(chooser->parent.toStdString(), appWindow.toStdString());
    chooser->method.clear();
    tap(item("themePanelClose"));
    ASSERT_TRUE(waitFor([&] { return !visibleOnScreen("themePanel"); }));
    ASSERT_NO_FATAL_FAILURE(saveACopy());
    ASSERT_TRUE(waitFor([&] { return chooser->method == "SaveFile"; }));
    EXPECT_EQ(chooser->parent.toStdString(), appWindow.toStdString());
}

#include "test_save_portal.moc"
