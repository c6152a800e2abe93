#include "QmlLanScanView.h"

#include "screens/CLanScanViewController.h"

#include <QDateTime>

namespace {

QString iconName(CLanScanViewController::DeviceIcon icon)
{
    switch (icon) {
    case CLanScanViewController::DeviceIcon::Local: return QStringLiteral("local");
    case CLanScanViewController::DeviceIcon::Router: return QStringLiteral("router");
    case CLanScanViewController::DeviceIcon::Device: break;
    }
    return QStringLiteral("device");
}

} // namespace

QmlLanScanView::QmlLanScanView(std::weak_ptr<CLanScanViewController> controller, Places places)
    : m_controller(std::move(controller)), m_places(std::move(places))
{
}

int QmlLanScanView::rowCount(const QModelIndex &parent) const
{
    const auto controller = m_controller.lock();
    return parent.isValid() || !controller ? 0 : controller->deviceCount();
}

QVariant QmlLanScanView::data(const QModelIndex &index, int role) const
{
    const auto controller = m_controller.lock();
    if (!controller || !index.isValid() || index.row() >= controller->deviceCount())
        return {};
    const CLanScanViewController::DeviceRow row = controller->deviceRow(index.row());
    switch (role) {
    case AddressRole: return row.address;
    case HardwareRole: return row.hardwareAddress;
    case NameRole: return row.name;
    case VendorRole: return row.vendor;
    case ActiveRole: return row.active;
    case IconRole: return iconName(row.icon);
    case HighlightRole: return row.highlighted;
    default: return {};
    }
}

QHash<int, QByteArray> QmlLanScanView::roleNames() const
{
    return {{AddressRole, "address"}, {HardwareRole, "hardwareAddress"}, {NameRole, "name"},
            {VendorRole, "vendor"},   {ActiveRole, "active"},            {IconRole, "icon"},
            {HighlightRole, "highlighted"}};
}

QString QmlLanScanView::title() const
{
    const auto controller = m_controller.lock();
    return controller ? controller->title() : QString();
}

QString QmlLanScanView::networkName() const
{
    const auto controller = m_controller.lock();
    return controller && controller->networkNode ? controller->networkNameText() : QString();
}

QString QmlLanScanView::networkKind() const
{
    const auto controller = m_controller.lock();
    return controller && controller->networkNode ? controller->networkKindText() : QString();
}

QString QmlLanScanView::resultCount() const
{
    const auto controller = m_controller.lock();
    return controller && controller->networkNode ? controller->resultCountText() : QString();
}

QString QmlLanScanView::age() const
{
    const auto controller = m_controller.lock();
    return controller && controller->networkNode ? controller->ageLabelText(QDateTime::currentDateTimeUtc())
                                                 : QString();
}

void QmlLanScanView::refresh()
{
    if (const auto controller = m_controller.lock())
        controller->refreshButtonClick();
}

void QmlLanScanView::openDevice(int row)
{
    if (const auto controller = m_controller.lock())
        controller->didSelectRowAtIndex(row);
}

void QmlLanScanView::openNetwork()
{
    if (const auto controller = m_controller.lock())
        controller->headerClick();
}

void QmlLanScanView::close()
{
    if (const auto controller = m_controller.lock())
        m_places.close(controller.get());
}

void QmlLanScanView::reloadData()
{
    beginResetModel();
    endResetModel();
    emit headerChanged();
}

void QmlLanScanView::showProgress(const QString &label)
{
    m_progressText = label;
    m_progressShown = true;
    emit progressChanged();
}

void QmlLanScanView::setProgress(float progress)
{
    m_progress = progress;
    emit progressChanged();
}

void QmlLanScanView::hideProgress()
{
    m_progressShown = false;
    emit progressChanged();
}
