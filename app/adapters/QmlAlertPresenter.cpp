#include "QmlAlertPresenter.h"

#include "QmlAppShell.h"

QmlAlertPresenter *QmlAlertPresenter::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlAppShell::keptByShell(QmlAppShell::forEngine(engine)->alerts());
}

void QmlAlertPresenter::presentAlert(CAlertView *alert)
{
    m_alert = alert;
    emit alertChanged();
}

void QmlAlertPresenter::dismissAlert(CAlertView *alert)
{
    if (m_alert != alert)
        return;
    m_alert = nullptr;
    emit alertChanged();
}

void QmlAlertPresenter::press(int index)
{
    // Answering may delete the alert and present the next one at once.
    if (CAlertView *alert = m_alert)
        alert->pressButton(index);
}

void QmlAlertPresenter::cancel()
{
    if (!m_alert)
        return;
    if (m_alert->cancelButtonIndex() >= 0)
        press(m_alert->cancelButtonIndex());
    else if (m_alert->buttonTitles().size() == 1)
        press(0);
}

int QmlAlertPresenter::alertDefaultIndex() const
{
    if (!m_alert || m_alert->buttonTitles().isEmpty())
        return -1;
    // Enter never confirms a deletion: there the default is Cancel.
    const int last = int(m_alert->buttonTitles().size()) - 1;
    const bool destructive = last == m_alert->destructiveButtonIndex && m_alert->cancelButtonIndex() >= 0;
    return destructive ? m_alert->cancelButtonIndex() : last;
}

void QmlAlertPresenter::pressDefault()
{
    if (const int index = alertDefaultIndex(); index >= 0)
        press(index);
}

void QmlAlertPresenter::presentActionSheet(const CActionSheet &sheet)
{
    m_sheet = sheet;
    emit sheetChanged();
}

void QmlAlertPresenter::dismissActionSheet()
{
    m_sheet.reset();
    emit sheetChanged();
}

void QmlAlertPresenter::choose(int index)
{
    if (!m_sheet)
        return;
    const CActionSheet sheet = *m_sheet;
    dismissActionSheet();
    if (sheet.handler)
        sheet.handler(index);
}
