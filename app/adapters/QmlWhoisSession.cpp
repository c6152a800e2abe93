#include "QmlWhoisSession.h"

#include "Common/LocalizedStrings.h"
#include "screens/CWhoisViewController.h"

QmlWhoisSession::QmlWhoisSession(std::weak_ptr<CWhoisViewController> controller, std::function<void()> close,
                                 bool tablet)
    : QmlToolSession(controller, std::move(close), tablet), m_whois(std::move(controller))
{
}

QString QmlWhoisSession::serverPlaceholder() const
{
    return LocalizedStrings::text(QStringLiteral("WHOISView_Whois_Server_Option_Key"));
}

void QmlWhoisSession::toggleServerList()
{
    if (auto whois = m_whois.lock())
        whois->whoisServerSelectBtnClicked();
}

void QmlWhoisSession::chooseServer(int row)
{
    if (auto whois = m_whois.lock())
        whois->didSelectServerAtIndex(row);
}

bool QmlWhoisSession::offersRdap() const
{
    const auto whois = m_whois.lock();
    return whois && whois->offersRdap() && whois->runState() == CToolViewController::RunState::Idle;
}

void QmlWhoisSession::askOverRdap()
{
    const auto whois = m_whois.lock();
    if (whois && whois->chooseOption(QStringLiteral("rdap"), QStringLiteral("1")).isEmpty())
        startStop();
}

void QmlWhoisSession::editingStarted()
{
    if (auto whois = m_whois.lock())
        whois->fieldDidBeginEditing();
}

void QmlWhoisSession::setServerText(const QString &text)
{
    if (m_serverText == text)
        return;
    m_serverText = text;
    emit serverTextChanged();
}

void QmlWhoisSession::showServerList(const QStringList &servers)
{
    m_serverList = servers;
    m_shown = true;
    emit serverListChanged();
}

void QmlWhoisSession::hideServerList()
{
    if (!m_shown)
        return;
    m_shown = false;
    emit serverListChanged();
}
