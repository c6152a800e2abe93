#include "CServerMonitorAgent.h"

#include "Common/Logging.h"
#include "Common/TextCoding.h"

CServerMonitorAgent::CServerMonitorAgent()
    : m_connection([this](const QByteArray &body) { answered(body); },
                   [this](const QString &error) { failed(error); })
{
}

CServerMonitorAgent::~CServerMonitorAgent() = default;

void CServerMonitorAgent::copySettings(const CServerMonitorAgent &from)
{
    monitorTimeInterval = from.monitorTimeInterval;
    monitorTimeout = from.monitorTimeout;
    expectType = from.expectType;
    specificResponseString = from.specificResponseString;
    specificStringMD5 = from.specificStringMD5;
}

void CServerMonitorAgent::startMonitoring()
{
    std::lock_guard lock(m_lock);
    switch (monitorStateNumber) {
    case Idle:
        m_checkClock.start();
        m_connection.start(serverURL, monitorTimeout * secondLength, maxBodyBytes);
        monitorStateNumber = Checking;
        break;
    case Checking:
        // The check outlasts the interval: it is left alone, and the next one is
        // scheduled when it ends.
        monitorStateNumber = CheckingTimerStopped;
        dropTimer();
        break;
    default:
        break;
    }
}

void CServerMonitorAgent::cancelMonitor()
{
    std::lock_guard lock(m_lock);
    dropTimer();
    m_connection.cancel();
    isFirstTime = true;
    isOK = false;
    monitorStateNumber = Idle;
}

bool CServerMonitorAgent::isRunning() const
{
    std::lock_guard lock(m_lock);
    return m_timer || m_connection.isRunning();
}

void CServerMonitorAgent::loadEnd()
{
    std::lock_guard lock(m_lock);
    endCheck();
}

void CServerMonitorAgent::endCheck()
{
    m_connection.cancel();
    monitorStateNumber = Idle;
    isFirstTime = false;
    startTimerMonitor();
}

// The timer may be the one whose tick is running: it goes from the event loop.
void CServerMonitorAgent::dropTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer.release()->deleteLater();
}

void CServerMonitorAgent::startTimerMonitor()
{
    dropTimer();
    m_timer = std::make_unique<QTimer>();
    QObject::connect(m_timer.get(), &QTimer::timeout, this, &CServerMonitorAgent::startMonitoring);
    m_timer->start(monitorTimeInterval * secondLength);
}

void CServerMonitorAgent::answered(const QByteArray &body)
{
    Event event = Event::None;
    {
        std::lock_guard lock(m_lock);
        if (monitorStateNumber != Checking && monitorStateNumber != CheckingTimerStopped)
            return;
        event = judge(body);
        lastCheckSeconds = double(m_checkClock.nsecsElapsed()) / 1e9;
        monitorStateNumber = Judged;
        endCheck();
    }
    send(event);
}

CServerMonitorAgent::Event CServerMonitorAgent::judge(const QByteArray &body)
{
    if (expectType == ExpectSpecificContent) {
        const std::optional<QString> text = TextCoding::decodeAsciiOrUtf8(body);
        // A body that is no text never matches.
        if (!text || TextCoding::md5String(*text) != specificStringMD5) {
            isOK = false;
            return Event::Unexpected;
        }
    } else if (expectType != ExpectAnyAnswer) {
        return Event::None;
    }
    const bool wasGood = isOK || isFirstTime;
    isOK = true;
    return wasGood ? Event::OK : Event::Restored;
}

void CServerMonitorAgent::failed(const QString &error)
{
    {
        std::lock_guard lock(m_lock);
        isOK = false;
        if (monitorStateNumber != Checking && monitorStateNumber != CheckingTimerStopped)
            return;
        lastCheckSeconds = double(m_checkClock.nsecsElapsed()) / 1e9;
        endCheck();
    }
    send(Event::ConnectionError, error);
}

void CServerMonitorAgent::send(Event event, const QString &error)
{
    qCDebug(lcMonitor) << "check of" << serverURL.toDisplayString(QUrl::RemoveUserInfo) << "gave" << int(event) << error;
    if (!delegate)
        return;
    switch (event) {
    case Event::Unexpected:
        delegate->CServerMonitorReceiveUnexpectedResponse(this);
        break;
    case Event::ConnectionError:
        delegate->CServerMonitorConnectionError(this, error);
        break;
    case Event::Restored:
        delegate->CServerMonitorServerRestored(this);
        break;
    case Event::OK:
        delegate->CServerMonitorServerOK(this);
        break;
    case Event::None:
        break;
    }
}
