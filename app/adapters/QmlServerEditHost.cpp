#include "QmlServerEditHost.h"

#include "QmlServerEdit.h"
#include "screens/CServerEditView.h"

void QmlServerEditHost::present(const std::shared_ptr<CServerEditView> &panel)
{
    close();
    m_panel = new QmlServerEdit(panel);
    m_panel->setParent(this);
    connect(m_panel, &QmlServerEdit::closed, this, &QmlServerEditHost::close);
    panel->setUI(m_panel);
    emit panelChanged();
}

void QmlServerEditHost::close()
{
    if (!m_panel)
        return;
    m_panel->deleteLater();
    m_panel = nullptr;
    emit panelChanged();
}
