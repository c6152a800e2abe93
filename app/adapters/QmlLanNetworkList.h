#pragma once

#include "platform/ui/CLanNetworkUI.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class CLanNetworkViewController;

// The network list's rows for the views, and its actions: open and remove.
class QmlLanNetworkList : public QAbstractListModel, public CLanNetworkUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LanNetworkListModel)
    QML_UNCREATABLE("the shell makes one for each network list")
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    enum Role { NameRole = Qt::UserRole + 1, DetailRole, SelectedRole };

    QmlLanNetworkList(std::weak_ptr<CLanNetworkViewController> controller, std::function<void()> close);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QString title() const;

    void reloadData() override;
    void reloadRow(int row) override;
    void closeScreen() override { m_close(); }

    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void remove(int row);

private:
    std::weak_ptr<CLanNetworkViewController> m_controller;
    std::function<void()> m_close;
};
