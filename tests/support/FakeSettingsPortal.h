#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

// The desktop portal's settings on a test's bus, holding the desktop's colour scheme
// (0 no preference, 1 dark, 2 light). A portal of version 2 answers ReadOne; an older one
// knows only Read, which wraps the value in one more variant. change() tells the app as
// the portal does when the user switches.
class FakeSettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    enum class Version { ReadOne, ReadOnly };

    FakeSettingsPortal(const QString &busAddress, uint scheme, Version version = Version::ReadOne)
        : m_bus(QDBusConnection::connectToBus(busAddress, "fake-settings-portal")), m_scheme(scheme), m_version(version)
    {
        m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService("org.freedesktop.portal.Desktop");
    }
    ~FakeSettingsPortal() override
    {
        m_bus.unregisterService("org.freedesktop.portal.Desktop");
        m_bus.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus("fake-settings-portal");
    }

    void change(uint scheme)
    {
        m_scheme = scheme;
        QDBusMessage changed = QDBusMessage::createSignal(kPath, "org.freedesktop.portal.Settings", "SettingChanged");
        changed << kGroup << kKey << QVariant::fromValue(QDBusVariant(scheme));
        m_bus.send(changed);
    }

    bool registered = false;

public slots:
    QDBusVariant ReadOne(const QString &group, const QString &key, const QDBusMessage &call)
    {
        if (m_version != Version::ReadOne)
            return refuse(call, QDBusError::UnknownMethod);
        if (group != kGroup || key != kKey)
            return refuse(call, QDBusError::InvalidArgs);
        return QDBusVariant(m_scheme);
    }
    QDBusVariant Read(const QString &group, const QString &key, const QDBusMessage &call)
    {
        if (group != kGroup || key != kKey)
            return refuse(call, QDBusError::InvalidArgs);
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme)));
    }

private:
    QDBusVariant refuse(const QDBusMessage &call, QDBusError::ErrorType error)
    {
        call.setDelayedReply(true);
        m_bus.send(call.createErrorReply(error, QStringLiteral("not served")));
        return {};
    }

    static constexpr const char *kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char *kGroup = "org.freedesktop.appearance";
    static constexpr const char *kKey = "color-scheme";
    QDBusConnection m_bus;
    uint m_scheme;
    Version m_version;
};
