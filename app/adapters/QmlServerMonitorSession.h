#pragma once

#include "QmlChange.h"
#include "QmlToolSession.h"
#include "platform/ui/CServerMonitorUI.h"
#include "platform/ui/CSMonitorSettingUI.h"

class CServerMonitorViewController;
class CSMonitorSettingViewController;

// The monitor settings screen's view role: the two number fields (the page can only
// put digits in, at most five), the two choices, the content view and the busy indicator.
class QmlMonitorSettings : public QObject, public CSMonitorSettingUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MonitorSettings)
    QML_UNCREATABLE("each monitor screen has its settings")
    Q_PROPERTY(QString intervalText READ intervalText WRITE setIntervalText NOTIFY fieldsChanged)
    Q_PROPERTY(QString timeoutText READ timeoutText WRITE setTimeoutText NOTIFY fieldsChanged)
    Q_PROPERTY(int choice MEMBER m_choice NOTIFY stateChanged)
    Q_PROPERTY(QString contentText MEMBER m_content NOTIFY stateChanged)
    Q_PROPERTY(bool contentVisible MEMBER m_contentVisible NOTIFY stateChanged)
    Q_PROPERTY(bool busy MEMBER m_busy NOTIFY stateChanged)
public:
    void attach(const std::shared_ptr<CSMonitorSettingViewController> &settings) { m_settings = settings; }

    QString intervalText() const { return m_interval; }
    QString timeoutText() const { return m_timeout; }
    // Text that is not digits only, or longer than five, is refused and the field keeps
    // its text.
    void setIntervalText(const QString &text) { edit(m_interval, text); }
    void setTimeoutText(const QString &text) { edit(m_timeout, text); }

    // User actions.
    Q_INVOKABLE void done();
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void tapOutside();

    // CSMonitorSettingUI
    QString fieldText(Field field) const override { return field == Field::Interval ? m_interval : m_timeout; }
    void setFieldText(Field field, const QString &text) override;
    void focusField(Field field) override { emit focusRequested(field == Field::Interval ? 0 : 1); }
    void endEditing() override { emit editingEndRequested(); }
    void showSelectedChoice(int index) override { set(m_choice, index); }
    void setContentText(const QString &text) override { set(m_content, text); }
    void setContentVisible(bool visible) override { set(m_contentVisible, visible); }
    void setBusy(bool busy) override { set(m_busy, busy); }
    bool isBusy() const override { return m_busy; }
    void closeSettings() override { emit closeRequested(); }

signals:
    void fieldsChanged();
    void stateChanged();
    // 0 the interval field, 1 the timeout field.
    void focusRequested(int field);
    void editingEndRequested();
    void closeRequested();

private:
    void edit(QString &field, const QString &text);
    template <typename T>
    void set(T &field, const T &value)
    {
        if (changeValue(field, value))
            emit stateChanged();
    }

    std::weak_ptr<CSMonitorSettingViewController> m_settings;
    QString m_interval, m_timeout, m_content;
    int m_choice = 0;
    bool m_contentVisible = false;
    bool m_busy = false;
};

// The monitor screen's view role: the tool session plus the settings button and the
// settings sheet it presents over everything.
class QmlServerMonitorSession : public QmlToolSession, public CServerMonitorUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerMonitorSession)
    QML_UNCREATABLE("the shell makes one for each monitor screen")
    Q_PROPERTY(QmlMonitorSettings *settings READ settings CONSTANT)
public:
    QmlServerMonitorSession(std::weak_ptr<CServerMonitorViewController> controller, std::function<void()> close,
                            bool tablet);

    QmlMonitorSettings *settings() { return &m_settings; }
    Q_INVOKABLE void openSettings();

    void presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &settings) override;

signals:
    void settingsRequested();

private:
    std::weak_ptr<CServerMonitorViewController> m_monitor;
    QmlMonitorSettings m_settings;
};
