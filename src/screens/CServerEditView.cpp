#include "CServerEditView.h"

#include "Common/LocalizedStrings.h"
#include "core/CDataSyncWrapper.h"
#include "core/CServerChange.h"
#include "platform/CNotificationCenter.h"
#include "platform/ui/CServerEditUI.h"

CServerEditView::CServerEditView(std::shared_ptr<CServerItem> server)
    : serverItem(std::move(server)), m_adds(serverItem->strServerURL.isEmpty())
{
}

void CServerEditView::setUI(CServerEditUI *ui)
{
    m_ui = ui;
    if (!m_ui)
        return;
    m_ui->setFields(serverItem->strServerName, serverItem->strServerURL, serverItem->strServerPort,
                    serverItem->strWhoisServer);
    m_ui->focusNameField();
}

// A refused value leaves the panel open with its warning, its field focused; so does a
// host that another server has. The record changes only once the list is written.
void CServerEditView::save()
{
    if (!m_ui)
        return;
    CServerChange change;
    change.name = m_ui->nameText();
    change.host = m_ui->hostText();
    change.ports = m_ui->portsText();
    change.whois = m_ui->whoisText();
    QString warningKey;
    const CServerChange::Field invalid = change.invalidField(&warningKey);
    if (invalid != CServerChange::Field::None) {
        m_ui->showError(LocalizedStrings::text(warningKey));
        if (invalid == CServerChange::Field::Name)
            m_ui->focusNameField();
        else if (invalid == CServerChange::Field::Host)
            m_ui->focusHostField();
        else
            m_ui->focusPortsField();
        return;
    }
    QString problem;
    std::shared_ptr<CServerItem> stored;
    const bool saved = CDataSyncWrapper::changeServers([&](ServerMap &all) {
        // The list's own entry (a server deleted meanwhile comes back).
        stored = m_adds ? nullptr : all.value(serverItem->strServerURL);
        if (!stored)
            stored = std::make_shared<CServerItem>(*serverItem);
        return change.applyTo(all, stored, &problem);
    });
    if (!problem.isEmpty()) {
        m_ui->showError(problem);
        m_ui->focusHostField();
        return;
    }
    if (!CDataSyncWrapper::reportSave(saved))
        return;
    // The record keeps its tick and highlight in the list it came from.
    stored->isSelected = serverItem->isSelected;
    stored->isCurrentItem = serverItem->isCurrentItem;
    *serverItem = *stored;
    CNotificationCenter::defaultCenter()->postNotificationName(QString::fromLatin1(kServerItemChanged));
    m_ui->closePanel();
}

void CServerEditView::cancel()
{
    if (m_ui)
        m_ui->closePanel();
}
