#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

// Whether the desktop prefers dark windows, as the settings of the XDG desktop portal on
// the session bus say ("color-scheme" of "org.freedesktop.appearance": 1 prefers dark),
// followed as the user changes it. Read without waiting: the app starts light and turns
// dark when the answer comes. No bus, no portal or no answer leaves it light.
class DesktopColorScheme : public QObject
{
    Q_OBJECT
public:
    explicit DesktopColorScheme(QObject *parent = nullptr);

    bool prefersDark() const { return m_dark; }
    // The first read has been answered or has failed: what prefersDark says now is the
    // desktop's.
    bool settled() const { return m_settled; }

signals:
    void changed();

private slots:
    // SettingChanged(group, key, value), taken whole: a slot with a QDBusVariant parameter
    // is refused until that type has been registered.
    void settingChanged(const QDBusMessage &signal);

private:
    void read(const QString &method);
    void answered(QDBusPendingCallWatcher *call, const QString &method);
    void take(const QVariant &value);

    bool m_dark = false;
    bool m_settled = false;
};
