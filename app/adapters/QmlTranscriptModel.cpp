#include "QmlTranscriptModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace {

// Tabs are drawn as spaces up to the next stop of eight columns, the stops that terminals
// and the DNS record printer align to: a tab left to the text layout can come out as no
// space at all. The rows keep their tabs, for copying; columns are mapped both ways.
constexpr int kTabStop = 8;

QString shownText(const QString &row)
{
    if (!row.contains(u'\t'))
        return row;
    QString shown;
    for (const QChar c : row) {
        if (c == u'\t')
            shown += QString(kTabStop - shown.size() % kTabStop, u' ');
        else
            shown += c;
    }
    return shown;
}

// The shown column of a column of the row.
int shownColumn(const QString &row, int column)
{
    int shown = 0;
    for (int i = 0; i < column && i < row.size(); ++i)
        shown = row[i] == u'\t' ? shown + kTabStop - shown % kTabStop : shown + 1;
    return shown + std::max(0, column - int(row.size()));
}

// The column of the row drawn at a shown column; inside a tab's spaces, the tab's end.
int rowColumn(const QString &row, int shown)
{
    int column = 0;
    for (int at = 0; column < row.size() && at < shown; ++column)
        at = row[column] == u'\t' ? at + kTabStop - at % kTabStop : at + 1;
    return column;
}

} // namespace

int QmlTranscriptModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QmlTranscriptModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int row = index.row();
    const bool selected = hasSelection() && row >= m_from.row && row <= m_to.row;
    const QString &text = m_rows.at(row);
    switch (role) {
    case Qt::DisplayRole:
        return shownText(text);
    case SelectionFromRole:
        return selected ? shownColumn(text, row == m_from.row ? m_from.column : 0) : -1;
    case SelectionToRole:
        return selected ? shownColumn(text, row == m_to.row ? m_to.column : int(text.size())) : -1;
    default:
        return {};
    }
}

QHash<int, QByteArray> QmlTranscriptModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(SelectionFromRole, "selectionFrom");
    names.insert(SelectionToRole, "selectionTo");
    return names;
}

void QmlTranscriptModel::reset(const QString &text)
{
    beginResetModel();
    m_rows.clear();
    if (!text.isEmpty())
        m_rows = text.split(u'\n');
    const bool hadSelection = hasSelection();
    m_from = m_to = {};
    endResetModel();
    if (hadSelection)
        emit selectionChanged();
}

void QmlTranscriptModel::append(const QString &text)
{
    if (text.isEmpty())
        return;
    QStringList pieces = text.split(u'\n');
    if (!m_rows.isEmpty()) {
        // The first piece continues the last row.
        const QString continued = pieces.takeFirst();
        if (!continued.isEmpty()) {
            m_rows.last() += continued;
            const QModelIndex last = index(int(m_rows.size()) - 1);
            emit dataChanged(last, last, {Qt::DisplayRole});
        }
    }
    if (pieces.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(pieces.size()) - 1);
    m_rows += pieces;
    endInsertRows();
}

QString QmlTranscriptModel::text() const
{
    return m_rows.join(u'\n');
}

QmlTranscriptModel::Position QmlTranscriptModel::clamped(int row, int column) const
{
    if (m_rows.isEmpty())
        return {};
    const int r = std::clamp(row, 0, int(m_rows.size()) - 1);
    return {r, std::clamp(column, 0, int(m_rows.at(r).size()))};
}

QmlTranscriptModel::Position QmlTranscriptModel::fromShown(int row, int column) const
{
    if (m_rows.isEmpty())
        return {};
    const int r = std::clamp(row, 0, int(m_rows.size()) - 1);
    return clamped(r, rowColumn(m_rows.at(r), column));
}

void QmlTranscriptModel::select(int anchorRow, int anchorColumn, int row, int column)
{
    const Position anchor = fromShown(anchorRow, anchorColumn);
    const Position end = fromShown(row, column);
    setSelection(std::min(anchor, end), std::max(anchor, end));
}

void QmlTranscriptModel::selectAll()
{
    if (!m_rows.isEmpty())
        setSelection({}, {int(m_rows.size()) - 1, int(m_rows.last().size())});
}

void QmlTranscriptModel::clearSelection()
{
    setSelection({}, {});
}

void QmlTranscriptModel::setSelection(Position from, Position to)
{
    if (from == m_from && to == m_to)
        return;
    // Rows whose selected part changes: those of the old and the new selection.
    const bool had = hasSelection();
    const int first = std::min(had ? m_from.row : from.row, from.row);
    const int last = std::max(had ? m_to.row : to.row, to.row);
    m_from = from;
    m_to = to;
    if (!m_rows.isEmpty())
        emit dataChanged(index(first), index(std::min(last, int(m_rows.size()) - 1)),
                         {SelectionFromRole, SelectionToRole});
    emit selectionChanged();
}

QString QmlTranscriptModel::selectedText() const
{
    if (!hasSelection())
        return {};
    QStringList lines = m_rows.mid(m_from.row, m_to.row - m_from.row + 1);
    lines.last().truncate(m_to.column);
    lines.first().remove(0, m_from.column);
    return lines.join(u'\n');
}

bool QmlTranscriptModel::copySelection() const
{
    if (!hasSelection())
        return false;
    QGuiApplication::clipboard()->setText(selectedText());
    return true;
}
