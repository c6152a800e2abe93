#include "CServerEditView.h"

#include "Common/LocalizedStrings.h"
#include "core/CAlertViewManager.h"
#include "core/CDataSyncWrapper.h"
#include "platform/CNotificationCenter.h"
#include "platform/CKeyValueStore.h"
#include "platform/ui/CServerEditUI.h"

CServerEditView::CServerEditView(std::shared_ptr<CServerItem> server) : serverItem(std::move(server)) {}

void CServerEditView::setUI(CServerEditUI *ui)
{
    m_ui = ui;
    if (!m_ui)
        return;
    m_ui->setFields(serverItem->strServerName, serverItem->strServerURL);
    m_ui->focusNameField();
}

// Blanks are not trimmed: a field of blanks only is not empty. The list is keyed by host,
// so a new host adds an entry and the one under the old host stays.
void CServerEditView::save()
{
    if (!m_ui)
        return;
    const QString name = m_ui->nameText();
    const QString host = m_ui->hostText();
    if (name.isEmpty()) {
        m_ui->showError(LocalizedStrings::text(QStringLiteral("Server_Name_Required")));
        m_ui->focusNameField();
        return;
    }
    if (host.isEmpty()) {
        m_ui->showError(LocalizedStrings::text(QStringLiteral("Host_Name_Required")));
        m_ui->focusHostField();
        return;
    }
    CServerItem edited = *serverItem;
    edited.strServerName = name;
    edited.updateServerURL(host);
    // The record changes only once it is stored: a failed write leaves the panel open.
    if (!CDataSyncWrapper::reportSave(CDataSyncWrapper::addOneServer(edited)))
        return;
    serverItem->strServerName = name;
    serverItem->updateServerURL(host);
    CNotificationCenter::defaultCenter()->postNotificationName(QString::fromLatin1(kServerItemChanged));
    m_ui->closePanel();
}

void CServerEditView::cancel()
{
    if (m_ui)
        m_ui->closePanel();
}
