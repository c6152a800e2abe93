#include "DesktopFileDialog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QUrl>
#include <QGuiApplication>
#include <QUuid>
#include <QWindow>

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

// The portal's "filters": named lists of (kind, pattern) pairs, kind 0 for a glob.
struct PortalPattern
{
    uint kind = 0;
    QString glob;
};

struct PortalFilter
{
    QString name;
    QList<PortalPattern> patterns;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalPattern &pattern)
{
    argument.beginStructure();
    argument << pattern.kind << pattern.glob;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}

// Only sent, never read back.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalPattern &) { return argument; }
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &) { return argument; }

} // namespace

Q_DECLARE_METATYPE(PortalPattern)
Q_DECLARE_METATYPE(PortalFilter)

bool DesktopFileDialog::available()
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

QString DesktopFileDialog::parentHandle(const QWindow *window)
{
    if (!window || QGuiApplication::platformName() != u"xcb")
        return QString();
    return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
}

void DesktopFileDialog::save(QWindow *parent, const QString &title, const QString &folder, const QString &name)
{
    ask(QStringLiteral("SaveFile"), parent, title,
        {{QStringLiteral("current_name"), name}, {QStringLiteral("current_folder"), portalBytes(folder)}});
}

void DesktopFileDialog::open(QWindow *parent, const QString &title, const QString &folder, const QString &filterName,
                             const QStringList &patterns)
{
    qDBusRegisterMetaType<PortalPattern>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
    PortalFilter filter{filterName, {}};
    for (const QString &glob : patterns)
        filter.patterns.append({0, glob});
    const QList<PortalFilter> filters{filter};
    ask(QStringLiteral("OpenFile"), parent, title,
        {{QStringLiteral("current_folder"), portalBytes(folder)},
         {QStringLiteral("filters"), QVariant::fromValue(filters)}});
}

void DesktopFileDialog::ask(const QString &method, QWindow *parent, const QString &title, QVariantMap options)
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
                                                       method);
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    call << parentHandle(parent) << title << options;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        if (finished->isError())
            emit failed();
    });
}

// 0: chosen, 1: cancelled, 2: the dialog could not be shown.
void DesktopFileDialog::response(uint code, const QVariantMap &results)
{
    const QUrl chosenUrl(results.value(QStringLiteral("uris")).toStringList().value(0));
    if (code == 0 && chosenUrl.isLocalFile())
        emit chosen(chosenUrl.toLocalFile());
    else if (code != 1)
        emit failed();
}
