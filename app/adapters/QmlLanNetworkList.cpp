#include "QmlLanNetworkList.h"

#include "screens/CLanNetworkViewController.h"
#include "screens/CLanScanViewController.h"

QmlLanNetworkList::QmlLanNetworkList(std::weak_ptr<CLanNetworkViewController> controller,
                                     std::function<void()> close)
    : m_controller(std::move(controller)), m_close(std::move(close))
{
}

int QmlLanNetworkList::rowCount(const QModelIndex &parent) const
{
    const auto controller = m_controller.lock();
    return parent.isValid() || !controller ? 0 : int(controller->scannedNetworks.size());
}

QVariant QmlLanNetworkList::data(const QModelIndex &index, int role) const
{
    const auto controller = m_controller.lock();
    if (!controller || !index.isValid() || index.row() >= controller->scannedNetworks.size())
        return {};
    const CNetworkNode &network = *controller->scannedNetworks.at(index.row());
    switch (role) {
    case NameRole: return CLanScanViewController::shownNetworkName(network);
    case DetailRole: return CLanNetworkViewController::rowDetailText(network);
    case SelectedRole: return network.isSelected();
    default: return {};
    }
}

QHash<int, QByteArray> QmlLanNetworkList::roleNames() const
{
    return {{NameRole, "name"}, {DetailRole, "detail"}, {SelectedRole, "selected"}};
}

QString QmlLanNetworkList::title() const
{
    const auto controller = m_controller.lock();
    return controller ? controller->title() : QString();
}

void QmlLanNetworkList::reloadData()
{
    beginResetModel();
    endResetModel();
}

void QmlLanNetworkList::reloadRow(int row)
{
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void QmlLanNetworkList::choose(int row)
{
    if (const auto controller = m_controller.lock())
        controller->didSelectRowAtIndex(row);
}

void QmlLanNetworkList::remove(int row)
{
    if (const auto controller = m_controller.lock())
        controller->removeRowAtIndex(row);
}
