#pragma once

#include "QmlServerEditHost.h"
#include "platform/ui/CPickTaskTypeUI.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CPickTaskTypeViewController;
class QmlServerEdit;

// The tool picker's rows for the views, its title, the edit panel it has open (or none),
// and its actions.
class QmlToolPicker : public QAbstractListModel, public CPickTaskTypeUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToolPickerModel)
    QML_UNCREATABLE("the shell makes one for each tool picker")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QmlServerEdit *editPanel READ editPanel NOTIFY editPanelChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, IconRole, CurrentRole };

    explicit QmlToolPicker(std::weak_ptr<CPickTaskTypeViewController> controller);
    ~QmlToolPicker() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString title() const { return m_title; }
    QmlServerEdit *editPanel() const { return m_editHost.panel(); }

    void reloadData() override;
    void reloadRow(int row) override;
    void setTitle(const QString &title) override;
    void presentServerEditView(const std::shared_ptr<CServerEditView> &panel) override;

    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void edit();
    Q_INVOKABLE void back();

signals:
    void titleChanged();
    void editPanelChanged();

private:
    std::weak_ptr<CPickTaskTypeViewController> m_controller;
    QString m_title;
    QmlServerEditHost m_editHost;
};
