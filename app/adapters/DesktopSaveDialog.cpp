#include "DesktopSaveDialog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QUrl>
#include <QUuid>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The portal takes folders as NUL-terminated bytes.
QByteArray portalBytes(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return bytes;
}

} // namespace

bool DesktopSaveDialog::available()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (bus.interface()->isServiceRegistered(kService))
        return true;
    const QDBusMessage names = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                              QStringLiteral("/org/freedesktop/DBus"),
                                                              QStringLiteral("org.freedesktop.DBus"),
                                                              QStringLiteral("ListActivatableNames"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(names, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toStringList().contains(kService);
}

void DesktopSaveDialog::open(const QString &title, const QString &folder, const QString &name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_requestPath.isEmpty())
        bus.disconnect(kService, m_requestPath, kRequest, QStringLiteral("Response"), this, SLOT(response(uint,QVariantMap)));
    // The answer comes as a signal on a request object whose path the token fixes: listen
    // there before asking, so that no answer is missed.
    const QString token = QStringLiteral("ostrel") + QUuid::createUuid().toString(QUuid::Id128);
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    m_requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    bus.connect(kService, m_requestPath, kRequest, QStringLiteral("Response"), this, SLOT(response(uint,QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.portal.FileChooser"),
                                                       QStringLiteral("SaveFile"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("modal"), true},
                              {QStringLiteral("current_name"), name},
                              {QStringLiteral("current_folder"), portalBytes(folder)}};
    call << QString() << title << options;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        if (finished->isError())
            emit failed();
    });
}

// 0: chosen, 1: cancelled, 2: the dialog could not be shown.
void DesktopSaveDialog::response(uint code, const QVariantMap &results)
{
    const QUrl chosenUrl(results.value(QStringLiteral("uris")).toStringList().value(0));
    if (code == 0 && chosenUrl.isLocalFile())
        emit chosen(chosenUrl.toLocalFile());
    else if (code != 1)
        emit failed();
}
