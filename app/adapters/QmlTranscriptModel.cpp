#include "QmlTranscriptModel.h"

int QmlTranscriptModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QmlTranscriptModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows.at(index.row());
}

void QmlTranscriptModel::reset(const QString &text)
{
    beginResetModel();
    m_rows.clear();
    if (!text.isEmpty())
        m_rows = text.split(u'\n');
    endResetModel();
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
