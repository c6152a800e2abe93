#pragma once

#include "platform/ui/CListUI.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

class CRootViewController;

// The tool menu's rows for the views, and the menu's actions for them.
class QmlMenuModel : public QAbstractListModel, public CListUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuModel)
    QML_SINGLETON
public:
    enum Role { TitleRole = Qt::UserRole + 1, IconRole, CurrentRole, EnabledRole, FeatureRole };

    QmlMenuModel(CRootViewController *menu, QObject *parent = nullptr);
    // The menu of the shell that made the engine.
    static QmlMenuModel *create(QQmlEngine *engine, QJSEngine *);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reloadData() override;
    void reloadRow(int row) override;

    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void recommend();

private:
    CRootViewController *m_menu;
};
