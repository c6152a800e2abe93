#include "QmlServerMonitorSession.h"

#include "screens/CServerMonitorViewController.h"

void QmlMonitorSettings::done()
{
    if (auto settings = m_settings.lock())
        settings->doneBtnClicked();
}

void QmlMonitorSettings::choose(int index)
{
    if (auto settings = m_settings.lock())
        settings->switchBtnTouchUpInside(index);
}

void QmlMonitorSettings::tapOutside()
{
    if (auto settings = m_settings.lock())
        settings->tap();
}

void QmlMonitorSettings::setFieldText(Field field, const QString &text)
{
    if (changeValue(field == Field::Interval ? m_interval : m_timeout, text))
        emit fieldsChanged();
}

void QmlMonitorSettings::edit(QString &field, const QString &text)
{
    if (CSMonitorSettingViewController::isAcceptableFieldText(text) && field != text)
        field = text;
    emit fieldsChanged();   // a refused text puts the field's own back
}

QmlServerMonitorSession::QmlServerMonitorSession(std::weak_ptr<CServerMonitorViewController> controller,
                                                 std::function<void()> close, bool tablet)
    : QmlToolSession(controller, std::move(close), tablet), m_monitor(std::move(controller))
{
}

void QmlServerMonitorSession::openSettings()
{
    if (auto monitor = m_monitor.lock())
        monitor->settingsBtnClicked();
}

void QmlServerMonitorSession::presentMonitorSettings(const std::shared_ptr<CSMonitorSettingViewController> &settings)
{
    m_settings.attach(settings);
    settings->setUI(&m_settings);
    settings->viewDidLoad();
    emit settingsRequested();
}
