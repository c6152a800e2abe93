#pragma once

#include "platform/ui/CServerEditUI.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CServerEditView;

// The server edit panel for the views: its two fields, the error text, which field has
// the keyboard, and Save / Cancel.
class QmlServerEdit : public QObject, public CServerEditUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerEditModel)
    QML_UNCREATABLE("the tool picker makes one for each panel it opens")
    Q_PROPERTY(QString name READ nameText WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString host READ hostText WRITE setHost NOTIFY fieldsChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString focusedField READ focusedField NOTIFY focusedFieldChanged)
public:
    explicit QmlServerEdit(std::shared_ptr<CServerEditView> panel);
    ~QmlServerEdit() override;

    QString nameText() const override { return m_name; }
    QString hostText() const override { return m_host; }
    void setFields(const QString &name, const QString &host) override;
    void showError(const QString &text) override;
    void focusNameField() override { setFocusedField(QStringLiteral("name")); }
    void focusHostField() override { setFocusedField(QStringLiteral("host")); }
    void closePanel() override { emit closed(); }

    void setName(const QString &name);
    void setHost(const QString &host);
    QString error() const { return m_error; }
    // "name" or "host": the field that should have the keyboard.
    QString focusedField() const { return m_focusedField; }

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

signals:
    void fieldsChanged();
    void errorChanged();
    void focusedFieldChanged();
    void closed();

private:
    void setFocusedField(const QString &field);

    std::shared_ptr<CServerEditView> m_panel;
    QString m_name, m_host, m_error, m_focusedField;
};
