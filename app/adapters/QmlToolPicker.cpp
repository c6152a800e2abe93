#include "QmlToolPicker.h"

#include "QmlServerEdit.h"
#include "screens/CPickTaskTypeViewController.h"
#include "screens/CServerEditView.h"

QmlToolPicker::QmlToolPicker(std::weak_ptr<CPickTaskTypeViewController> controller)
    : m_controller(std::move(controller))
{
    connect(&m_editHost, &QmlServerEditHost::panelChanged, this, &QmlToolPicker::editPanelChanged);
}

QmlToolPicker::~QmlToolPicker() = default;

int QmlToolPicker::rowCount(const QModelIndex &parent) const
{
    const auto controller = m_controller.lock();
    return parent.isValid() || !controller ? 0 : int(controller->featureArray.size());
}

QVariant QmlToolPicker::data(const QModelIndex &index, int role) const
{
    const auto controller = m_controller.lock();
    if (!controller || !index.isValid() || size_t(index.row()) >= controller->featureArray.size())
        return {};
    const CBaseItem &row = *controller->featureArray[size_t(index.row())];
    switch (role) {
    case TitleRole: return row.itemTitle;
    case IconRole: return CPickTaskTypeViewController::iconOfRow(index.row());
    case CurrentRole: return row.isCurrentItem;
    default: return {};
    }
}

QHash<int, QByteArray> QmlToolPicker::roleNames() const
{
    return {{TitleRole, "title"}, {IconRole, "icon"}, {CurrentRole, "current"}};
}

void QmlToolPicker::reloadData()
{
    beginResetModel();
    endResetModel();
}

void QmlToolPicker::reloadRow(int row)
{
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void QmlToolPicker::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
}

void QmlToolPicker::presentServerEditView(const std::shared_ptr<CServerEditView> &panel)
{
    m_editHost.present(panel);
}

void QmlToolPicker::choose(int row)
{
    if (const auto controller = m_controller.lock())
        controller->didSelectRowAtIndex(row);
}

void QmlToolPicker::edit()
{
    if (const auto controller = m_controller.lock())
        controller->editButtonClick();
}

void QmlToolPicker::back()
{
    if (const auto controller = m_controller.lock())
        controller->backButtonClick();
}
