#pragma once

#include "platform/ui/CServerEditUI.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CServerEditView;

// The server edit panel for the views: its fields, whether it adds a server, the error
// text, which field has the keyboard, and Save / Cancel.
class QmlServerEdit : public QObject, public CServerEditUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerEditModel)
    QML_UNCREATABLE("the screen that opens a panel makes one for it")
    Q_PROPERTY(QString name READ nameText WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString host READ hostText WRITE setHost NOTIFY fieldsChanged)
    Q_PROPERTY(QString ports READ portsText WRITE setPorts NOTIFY fieldsChanged)
    Q_PROPERTY(QString whois READ whoisText WRITE setWhois NOTIFY fieldsChanged)
    Q_PROPERTY(bool adds READ adds CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString focusedField READ focusedField NOTIFY focusedFieldChanged)
public:
    explicit QmlServerEdit(std::shared_ptr<CServerEditView> panel);
    ~QmlServerEdit() override;

    QString nameText() const override { return m_name; }
    QString hostText() const override { return m_host; }
    QString portsText() const override { return m_ports; }
    QString whoisText() const override { return m_whois; }
    void setFields(const QString &name, const QString &host, const QString &ports, const QString &whois) override;
    void showError(const QString &text) override;
    void focusNameField() override { setFocusedField(QStringLiteral("name")); }
    void focusHostField() override { setFocusedField(QStringLiteral("host")); }
    void focusPortsField() override { setFocusedField(QStringLiteral("ports")); }
    void closePanel() override { emit closed(); }

    void setName(const QString &name);
    void setHost(const QString &host);
    void setPorts(const QString &ports);
    void setWhois(const QString &whois);
    bool adds() const;
    QString error() const { return m_error; }
    // "name", "host" or "ports": the field that should have the keyboard.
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
    QString m_name, m_host, m_ports, m_whois, m_error, m_focusedField;
};
