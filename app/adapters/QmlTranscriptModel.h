#pragma once

#include <QAbstractListModel>
#include <QStringList>

// A transcript as rows of text for a list view: only the rows on screen are laid out,
// so adding text costs the same at the 100,000th line as at the first. Text is split at
// line breaks; text that does not start a new line continues the last row.
class QmlTranscriptModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void reset(const QString &text);
    void append(const QString &text);
    // The whole transcript, rows joined by line breaks.
    Q_INVOKABLE QString text() const;

private:
    QStringList m_rows;
};
