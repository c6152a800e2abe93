#include "CSMonitorSettingViewController.h"

#include "Common/TextCoding.h"
#include "core/CAlertViewManager.h"

using namespace std::chrono_literals;
using Field = CSMonitorSettingFormUI::Field;

CSMonitorSettingViewController::CSMonitorSettingViewController()
    : m_connection([this](const QByteArray &body) { fetched(body); }, [this](const QString &) { fetchFailed(); })
{
}

CSMonitorSettingViewController::~CSMonitorSettingViewController()
{
    // An alert of this screen still waiting in the queue answers nobody.
    for (const auto &node : CAlertViewManager::sharedInstance()->stack) {
        if (node->alertViewDelegate == this)
            node->alertViewDelegate = nullptr;
    }
}

bool CSMonitorSettingViewController::isAcceptableFieldText(const QString &text)
{
    return text.size() <= 5
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void CSMonitorSettingViewController::viewDidLoad()
{
    m_ui->setFieldText(Field::Interval, QString::number(serverMonitorAgent->monitorTimeInterval));
    m_ui->setFieldText(Field::Timeout, QString::number(serverMonitorAgent->monitorTimeout));
    clearContent();
    switchSelectBtn(AnyAnswer);
    if (serverMonitorAgent->expectType == CServerMonitorAgent::ExpectSpecificContent) {
        switchSelectBtn(CurrentContent);
        // Done without fetching again keeps the expected content.
        receivedString = serverMonitorAgent->specificResponseString;
        showContent(receivedString);
        setContentVisible(true);
    }
}

void CSMonitorSettingViewController::switchSelectBtn(int index)
{
    selectIndex = index;
    m_ui->showSelectedChoice(index);
}

void CSMonitorSettingViewController::endEditing() const
{
    if (CSMonitorSettingUI *screen = m_ui.whole())
        screen->endEditing();
}

void CSMonitorSettingViewController::showContent(const QString &text) const
{
    if (CSMonitorSettingUI *screen = m_ui.whole())
        screen->setContentText(text);
}

void CSMonitorSettingViewController::setContentVisible(bool visible) const
{
    if (CSMonitorSettingUI *screen = m_ui.whole())
        screen->setContentVisible(visible);
}

void CSMonitorSettingViewController::clearContent()
{
    showContent(QString());
    setContentVisible(false);
}

void CSMonitorSettingViewController::switchBtnTouchUpInside(int index)
{
    endEditing();
    switchSelectBtn(index);
    if (index == AnyAnswer) {
        cancelRequest();
        clearContent();
        return;
    }
    setContentVisible(true);
    startRequest();
}

void CSMonitorSettingViewController::startRequest()
{
    cancelRequest();
    const QString timeout = m_ui->fieldText(Field::Timeout);
    const uint64_t seconds = timeout.isEmpty() ? CServerMonitorAgent::defaultTimeout() : timeout.toULongLong();
    m_connection.start(serverMonitorAgent->serverURL, seconds * serverMonitorAgent->secondLength,
                       serverMonitorAgent->maxBodyBytes);
    m_ui->setBusy(true);
}

void CSMonitorSettingViewController::cancelRequest()
{
    m_connection.cancel();
    m_ui->setBusy(false);
}

void CSMonitorSettingViewController::fetched(const QByteArray &body)
{
    // A body that is no text cannot be expected content: the fetch failed.
    const std::optional<QString> text = TextCoding::decodeAsciiOrUtf8(body);
    if (!text) {
        fetchFailed();
        return;
    }
    receivedString = *text;
    showContent(receivedString);
    cancelRequest();
}

void CSMonitorSettingViewController::fetchFailed()
{
    CAlertViewManager::sharedInstance()->registration(
        CAlertView::withKeys(QStringLiteral("Alert_Title_Error_Key"),
                             QStringLiteral("Setting_Monitor_Alert_Msg_Failed_To_GetData_Key"),
                             QStringLiteral("Alert_Button_Confirm_Key")));
    switchSelectBtn(AnyAnswer);
    clearContent();
    cancelRequest();
}

void CSMonitorSettingViewController::doneBtnClicked()
{
    if (m_ui->isBusy())
        return;
    const uint64_t interval = m_ui->fieldText(Field::Interval).toULongLong();
    const uint64_t timeout = m_ui->fieldText(Field::Timeout).toULongLong();
    if (interval < kMinimumInterval) {
        refuse("Setting_Monitor_Invalid_Interval_Key", kIntervalAlertTag);
        return;
    }
    if (timeout < kMinimumTimeout) {
        refuse("Setting_Monitor_Invalid_Timeout_Key", kTimeoutAlertTag);
        return;
    }
    CServerMonitorAgent &holder = *serverMonitorAgent;
    holder.monitorTimeInterval = interval;
    holder.monitorTimeout = timeout;
    if (selectIndex == CurrentContent) {
        holder.expectType = CServerMonitorAgent::ExpectSpecificContent;
        holder.specificResponseString = receivedString;
        holder.specificStringMD5 = TextCoding::md5String(receivedString);
    } else {
        holder.expectType = CServerMonitorAgent::ExpectAnyAnswer;
        holder.specificResponseString = QString();
        holder.specificStringMD5 = QString();
    }
    m_ui->closeSettings();
    if (m_delegate)
        m_delegate->serverMonitorSettingDone(this);
}

void CSMonitorSettingViewController::refuse(const char *messageKey, int tag)
{
    auto alert = CAlertView::withKeys(QStringLiteral("Alert_Title_Info_Key"), QString::fromLatin1(messageKey),
                                      QStringLiteral("Alert_Btn_ReEnter_Key"),
                                      {QStringLiteral("Alert_Btn_Use_Default_Key")}, this);
    alert->tag = tag;
    CAlertViewManager::sharedInstance()->registration(std::move(alert));
}

void CSMonitorSettingViewController::alertViewClickedButtonAtIndex(CAlertView *alert, int index)
{
    const Field field = alert->tag == kIntervalAlertTag ? Field::Interval : Field::Timeout;
    if (index == 0) {
        if (CSMonitorSettingUI *screen = m_ui.whole())
            screen->focusField(field);
        return;
    }
    const uint64_t fallback = field == Field::Interval ? CServerMonitorAgent::defaultTimeInterval()
                                                       : CServerMonitorAgent::defaultTimeout();
    m_ui->setFieldText(field, QString::number(fallback));
}
