// "Save a copy…" through the desktop's save dialog: a private session bus (dbus-daemon
// started by the test) on which a stand-in for the desktop portal answers the file
// chooser's SaveFile with the place the user picked.
#include "Common/LocalizedStrings.h"
#include "support/ShellTest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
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

    QVariantMap options;
    QString title;

public slots:
    QDBusObjectPath SaveFile(const QString &, const QString &dialogTitle, const QVariantMap &dialogOptions,
                             const QDBusMessage &call)
    {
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

private:
    QDBusConnection m_bus;
    QString m_chosen;
};

class SavePortalTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(m_bus.waitForStarted());
        ASSERT_TRUE(m_bus.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        ASSERT_FALSE(m_address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        m_bus.kill();
        m_bus.waitForFinished();
    }

    QProcess m_bus;
    QString m_address;
};

} // namespace

TEST_F(SavePortalTest, TheDesktopsDialogChoosesWhereTheCopyGoes)
{
    QDBusConnection portal = QDBusConnection::connectToBus(m_address, "fake-portal");
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus("fake-portal"); });
    ASSERT_TRUE(portal.isConnected());
    const QString target = home() + "/picked.txt";
    FakeFileChooser chooser(portal, target);
    ASSERT_TRUE(portal.registerObject("/org/freedesktop/portal/desktop", &chooser, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portal.registerService("org.freedesktop.portal.Desktop"));

    start(QmlAppShell::Layout::Phone);
    tap(item("toolMenuRow0"));
    ASSERT_TRUE(settled("phoneStack"));
    const QString file = home() + "/shared.txt";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("portal copy\n");
    out.close();
    qobject_cast<QmlToolSession *>(shell->currentScreenView())->presentShareSheet(file);
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("share_save"); }));
    tap(item("share_save"));

    EXPECT_TRUE(waitFor([&] { return readFile(target) == "portal copy\n"; }));
    EXPECT_EQ(chooser.options.value("current_name").toString(), "shared.txt");
    EXPECT_EQ(chooser.title, LocalizedStrings::text("Share_Save_Copy_Key"));
    EXPECT_FALSE(visibleOnScreen("saveCopyDialog"));
    ASSERT_TRUE(waitFor([&] { return visibleOnScreen("toast"); }));
    EXPECT_EQ(item("toastText")->property("text").toString(), LocalizedStrings::format("Share_Copy_Saved_Key", target));
}

#include "test_save_portal.moc"
