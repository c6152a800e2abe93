#include "CAlertView.h"

#include "Common/LocalizedStrings.h"

namespace {
CAlertPresenter *g_presenter = nullptr;
}

CAlertView::CAlertView(const QString &title, const QString &message, CAlertViewDelegate *delegate,
                       const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : title(title), message(message), delegate(delegate)
{
    if (!cancelButtonTitle.isEmpty()) {
        m_buttons << cancelButtonTitle;
        m_hasCancel = true;
    }
    m_buttons << otherButtonTitles;
}

CAlertView::~CAlertView()
{
    if (m_visible && g_presenter)
        g_presenter->dismissAlert(this);
}

std::unique_ptr<CAlertView> CAlertView::withKeys(const QString &titleKey, const QString &messageKey,
                                 const QString &cancelKey, const QStringList &otherKeys,
                                 CAlertViewDelegate *delegate)
{
    auto text = [](const QString &key) { return key.isEmpty() ? QString() : LocalizedStrings::text(key); };
    QStringList others;
    for (const QString &key : otherKeys)
        others << LocalizedStrings::text(key);
    return std::make_unique<CAlertView>(text(titleKey), text(messageKey), delegate, text(cancelKey),
                                        others);
}

std::unique_ptr<CAlertView> CAlertView::deletionQuestion(const QString &message, CAlertViewDelegate *delegate)
{
    auto alert = withKeys(QStringLiteral("Alert_Title_Confirm_Key"), QString(), QStringLiteral("Alert_Button_Cancel_Key"),
                          {QStringLiteral("Toolbar_Button_Remove_Key")}, delegate);
    alert->message = message;
    alert->destructiveButtonIndex = 1;
    return alert;
}

void CAlertView::setPresenter(CAlertPresenter *presenter)
{
    g_presenter = presenter;
}

CAlertPresenter *CAlertView::presenter()
{
    return g_presenter;
}

void CAlertView::show()
{
    if (m_visible)
        return;
    if (delegate)
        delegate->willPresentAlertView(this);
    m_visible = true;
    if (g_presenter)
        g_presenter->presentAlert(this);
    if (delegate)
        delegate->didPresentAlertView(this);
}

void CAlertView::dismissWithClickedButtonIndex(int index)
{
    if (!m_visible)
        return;
    if (delegate)
        delegate->alertViewWillDismissWithButtonIndex(this, index);
    finishDismiss(index);
}

void CAlertView::pressButton(int index)
{
    if (!m_visible)
        return;
    if (delegate)
        delegate->alertViewClickedButtonAtIndex(this, index);
    dismissWithClickedButtonIndex(index);
}

void CAlertView::finishDismiss(int index)
{
    m_visible = false;
    if (g_presenter)
        g_presenter->dismissAlert(this);
    // The did-dismiss handler may delete this alert (the queue drops its entry there),
    // so nothing of this object is touched after it.
    if (CAlertViewDelegate *handler = delegate)
        handler->alertViewDidDismissWithButtonIndex(this, index);
}
