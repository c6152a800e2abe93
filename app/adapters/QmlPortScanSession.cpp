#include "QmlPortScanSession.h"

#include "Common/LocalizedStrings.h"
#include "screens/CPortScanViewController.h"

QmlPortScanSession::QmlPortScanSession(std::weak_ptr<CPortScanViewController> controller,
                                       std::function<void()> close, bool tablet)
    : QmlToolSession(std::move(controller), std::move(close), tablet)
    , m_openPortsText(LocalizedStrings::text(QStringLiteral("PortScanView_Open_Port_Key")))
{
}

QString QmlPortScanSession::portPlaceholder() const
{
    return LocalizedStrings::text(QStringLiteral("PortScanView_Port_Range_Key"));
}

QString QmlPortScanSession::currentPortLabel() const
{
    return LocalizedStrings::text(QStringLiteral("PortScanView_Current_Port_Key"));
}

void QmlPortScanSession::setPortText(const QString &text)
{
    if (m_portText == text)
        return;
    m_portText = text;
    emit portTextChanged();
}

void QmlPortScanSession::setPortFieldEnabled(bool enabled)
{
    m_portEnabled = enabled;
    emit portStateChanged();
}

void QmlPortScanSession::setCurrentPortText(const QString &text)
{
    m_currentPort = text;
    emit portStateChanged();
}

void QmlPortScanSession::setOpenPortsText(const QString &text)
{
    m_openPortsText = text;
    emit portStateChanged();
}

void QmlPortScanSession::showProgress(const QString &text)
{
    m_progressText = text;
    m_progressShown = true;
    emit portStateChanged();
}

void QmlPortScanSession::hideProgress()
{
    m_progressShown = false;
    emit portStateChanged();
}
