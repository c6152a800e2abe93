#include "QmlTickedList.h"

#include "screens/CTickedListViewController.h"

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
