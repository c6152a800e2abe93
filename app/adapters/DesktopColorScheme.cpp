#include "DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// The values of "color-scheme": 0 no preference, 1 prefers dark, 2 prefers light.
constexpr uint kPrefersDark = 1;
// A portal that is not running yet is started by the bus; it answers within this.
constexpr int kReadTimeoutMs = 5000;

// The older Read wraps the value in one more variant than ReadOne; take off all wrapping.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_settled = true;
        return;
    }
    bus.connect(kService, kPath, kSettings, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QDBusMessage)));
    read(QStringLiteral("ReadOne"));
}

void DesktopColorScheme::read(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kSettings, method);
    call << kGroup << kKey;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kReadTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher *finished) { answered(finished, method); });
}

void DesktopColorScheme::answered(QDBusPendingCallWatcher *call, const QString &method)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // Portals before version 2 know only Read.
    if (reply.isError() && reply.error().type() == QDBusError::UnknownMethod && method == u"ReadOne") {
        read(QStringLiteral("Read"));
        return;
    }
    if (!reply.isError())
        take(reply.argumentAt(0));
    m_settled = true;
}

void DesktopColorScheme::settingChanged(const QDBusMessage &signal)
{
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == kGroup && arguments[1].toString() == kKey)
        take(arguments[2]);
}

void DesktopColorScheme::take(const QVariant &value)
{
    const bool dark = unwrapped(value).toUInt() == kPrefersDark;
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit changed();
}
