#include "QmlServerEdit.h"

#include "QmlChange.h"
#include "screens/CServerEditView.h"

QmlServerEdit::QmlServerEdit(std::shared_ptr<CServerEditView> panel) : m_panel(std::move(panel)) {}

QmlServerEdit::~QmlServerEdit()
{
    m_panel->setUI(nullptr);
}

void QmlServerEdit::setFields(const QString &name, const QString &host, const QString &ports, const QString &whois)
{
    m_name = name;
    m_host = host;
    m_ports = ports;
    m_whois = whois;
    emit fieldsChanged();
}

void QmlServerEdit::setName(const QString &name)
{
    if (changeValue(m_name, name))
        emit fieldsChanged();
}

void QmlServerEdit::setHost(const QString &host)
{
    if (changeValue(m_host, host))
        emit fieldsChanged();
}

void QmlServerEdit::setPorts(const QString &ports)
{
    if (changeValue(m_ports, ports))
        emit fieldsChanged();
}

void QmlServerEdit::setWhois(const QString &whois)
{
    if (changeValue(m_whois, whois))
        emit fieldsChanged();
}

bool QmlServerEdit::adds() const
{
    return m_panel->addsServer();
}

void QmlServerEdit::showError(const QString &text)
{
    if (changeValue(m_error, text))
        emit errorChanged();
}

void QmlServerEdit::setFocusedField(const QString &field)
{
    m_focusedField = field;
    // Told again even when unchanged: the field may have lost the keyboard since.
    emit focusedFieldChanged();
}

void QmlServerEdit::save()
{
    m_panel->save();
}

void QmlServerEdit::cancel()
{
    m_panel->cancel();
}
