#include "QmlMenuModel.h"

#include "QmlAppShell.h"
#include "core/CRootViewController.h"

QmlMenuModel::QmlMenuModel(CRootViewController *menu, QObject *parent)
    : QAbstractListModel(parent), m_menu(menu)
{
}

QmlMenuModel *QmlMenuModel::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlAppShell::keptByShell(QmlAppShell::forEngine(engine)->menuModel());
}

int QmlMenuModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_menu->featureArray.size());
}

QVariant QmlMenuModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_menu->featureArray.size())
        return {};
    const CBaseItem &item = *m_menu->featureArray[size_t(index.row())];
    switch (role) {
    case TitleRole: return item.itemTitle;
    case IconRole: {
        const QString icon = m_menu->iconForFeature(item.featureType);
        return icon.isEmpty() ? QString() : QStringLiteral("qrc:/images/%1.svg").arg(icon);
    }
    case CurrentRole: return item.isCurrentItem;
    case EnabledRole: return m_menu->canOpenFeature(item.featureType);
    case FeatureRole: return QVariant::fromValue(qulonglong(item.featureType));
    default: return {};
    }
}

QHash<int, QByteArray> QmlMenuModel::roleNames() const
{
    return {{TitleRole, "title"},
            {IconRole, "icon"},
            {CurrentRole, "current"},
            {EnabledRole, "available"},
            {FeatureRole, "feature"}};
}

void QmlMenuModel::reloadData()
{
    beginResetModel();
    endResetModel();
}

void QmlMenuModel::reloadRow(int row)
{
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void QmlMenuModel::choose(int row)
{
    m_menu->didSelectRowAtIndex(row);
}

void QmlMenuModel::recommend()
{
    m_menu->recommendButtonClick();
}
