#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A transcript as rows of text for a list view: only the rows on screen are laid out,
// so adding text costs the same at the 100,000th line as at the first. Text is split at
// line breaks; text that does not start a new line continues the last row.
//
// The selection spans rows: each row tells which of its characters are selected, so the
// rows on screen draw it and rows made later while scrolling draw it too.
class QmlTranscriptModel : public QAbstractListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TranscriptModel)
    QML_UNCREATABLE("each tool session has its transcript")
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
public:
    enum Role { SelectionFromRole = Qt::UserRole + 1, SelectionToRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QString &text);
    void append(const QString &text);
    // The whole transcript, rows joined by line breaks.
    Q_INVOKABLE QString text() const;

    // Selects from one position to another, in either order, in the columns the rows are
    // drawn with (a tab is drawn as spaces); a column past the end of its row stands for
    // the row's end.
    Q_INVOKABLE void select(int anchorRow, int anchorColumn, int row, int column);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    bool hasSelection() const { return m_from != m_to; }
    // The selected text, rows joined by line breaks.
    Q_INVOKABLE QString selectedText() const;
    // Puts the selected text on the clipboard; false when nothing is selected.
    Q_INVOKABLE bool copySelection() const;

signals:
    void selectionChanged();

private:
    struct Position
    {
        int row = 0;
        int column = 0;
        auto operator<=>(const Position &) const = default;
    };
    Position clamped(int row, int column) const;
    // A position in the columns a row is drawn with, as a position in the row's text.
    Position fromShown(int row, int column) const;
    void setSelection(Position from, Position to);

    QStringList m_rows;
    Position m_from;
    Position m_to;
};
