#include "QmlServerEdit.h"

#include "QmlChange.h"
#include "screens/CServerEditView.h"

QmlServerEdit::QmlServerEdit(std::shared_ptr<CServerEditView> panel) : m_panel(std::move(panel)) {}

QmlServerEdit::~QmlServerEdit()
{
    m_panel->setUI(nullptr);
}

void QmlServerEdit::setFields(const QString &name, const QString &host)
{
    m_name = name;
    m_host = host;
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
