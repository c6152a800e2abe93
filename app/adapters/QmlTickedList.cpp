#include "QmlTickedList.h"

#include "screens/CTickedListViewController.h"

#include <QQuickWindow>

QmlTickedList::QmlTickedList(std::weak_ptr<CTickedListViewController> controller)
    : m_controller(std::move(controller))
{
}

int QmlTickedList::rowCount(const QModelIndex &parent) const
{
    const auto list = controller();
    if (parent.isValid() || !list)
        return 0;
    return std::max(list->itemCount(), 1);
}

QVariant QmlTickedList::data(const QModelIndex &index, int role) const
{
    const auto list = controller();
    if (!list || !index.isValid() || index.row() >= rowCount())
        return {};
    const bool empty = list->itemCount() == 0;
    const TickedRow row = empty ? TickedRow{list->emptyRowText()} : list->rowAt(index.row());
    switch (role) {
    case TitleRole: return row.title;
    case DetailRole: return row.detail;
    case NoteRole: return row.note;
    case TickedRole: return row.ticked;
    case CurrentRole: return row.current;
    case EmptyRole: return empty;
    case IconRole: return row.icon.isEmpty() ? QString() : QStringLiteral("qrc:/images/%1.svg").arg(row.icon);
    default: return {};
    }
}

QHash<int, QByteArray> QmlTickedList::roleNames() const
{
    return {{TitleRole, "title"}, {DetailRole, "detail"}, {NoteRole, "note"},
            {TickedRole, "ticked"}, {CurrentRole, "current"}, {EmptyRole, "empty"}, {IconRole, "ownIcon"}};
}

QString QmlTickedList::title() const
{
    const auto list = controller();
    return list ? list->title() : QString();
}

int QmlTickedList::rowHeight() const
{
    const auto list = controller();
    return list ? list->rowHeight() : 0;
}

void QmlTickedList::reloadData()
{
    beginResetModel();
    endResetModel();
}

void QmlTickedList::reloadRow(int row)
{
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void QmlTickedList::setSelectToggleUnselects(bool unselects)
{
    if (unselects == m_unselects)
        return;
    m_unselects = unselects;
    emit selectToggleChanged();
}

// The views animate every removal alike; a removal that leaves no item shows the empty
// row through reloadData instead.
void QmlTickedList::deleteRow(int row, bool)
{
    beginRemoveRows({}, row, row);
    endRemoveRows();
}

void QmlTickedList::showProgress(const QString &text)
{
    m_progressText = text;
    emit progressChanged();
}

void QmlTickedList::hideProgress()
{
    m_progressText.clear();
    emit progressChanged();
}

void QmlTickedList::whenProgressShown(std::function<void()> step)
{
    m_stepsBehindOverlay.push_back(std::move(step));
    waitForOverlayFrame();
}

void QmlTickedList::overlayShown(QObject *window)
{
    m_overlayWindow = qobject_cast<QQuickWindow *>(window);
    waitForOverlayFrame();
}

// A step may hold the main thread, so the overlay must have been drawn before it starts.
// Until the page has shown its overlay in a window the steps wait.
void QmlTickedList::waitForOverlayFrame()
{
    if (m_stepsBehindOverlay.empty() || !m_overlayWindow || m_progressText.isEmpty() || m_frameWait)
        return;
    m_frameWait = connect(m_overlayWindow, &QQuickWindow::frameSwapped, this, &QmlTickedList::runStepsBehindOverlay,
                          Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_overlayWindow->update();
}

void QmlTickedList::runStepsBehindOverlay()
{
    m_frameWait = {};
    const auto list = controller();   // kept while its steps run
    const std::vector<std::function<void()>> steps = std::exchange(m_stepsBehindOverlay, {});
    if (!list)
        return;
    for (const auto &step : steps)
        step();
}

void QmlTickedList::open(int row)
{
    if (const auto list = controller())
        list->didSelectRowAtIndex(row);
}

void QmlTickedList::tick(int row)
{
    if (const auto list = controller())
        list->cellSelected(row);
}

void QmlTickedList::swipeRemove(int row)
{
    if (const auto list = controller())
        list->commitDeleteAtIndex(row);
}

void QmlTickedList::toggleAll()
{
    if (const auto list = controller())
        list->didItemClicked(CTickedListViewController::kItemTagSelectToggle);
}

void QmlTickedList::removeTicked()
{
    if (const auto list = controller())
        list->didItemClicked(CTickedListViewController::kItemTagRemove);
}
