#pragma once

#include "screens/ToolOptionField.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

class CToolViewController;

// A tool screen's Options panel as rows, one per option field of the tool's descriptor
// that means anything for the host typed (the rows follow the host as it changes): its
// label, whether it is a number, a text, a choice or a flag, the value the next run
// takes (empty for the default), the default shown in its place, and the choices with
// their labels.
class QmlToolOptions : public QAbstractListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToolOptions)
    QML_UNCREATABLE("each tool session has its options")
    // Why the last value typed was refused; empty when it was taken.
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)
    // A short line of the options set, e.g. "Count 5 · Interval (s) 0.5"; empty at the defaults.
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
public:
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, IsChoiceRole, ValueRole, PlaceholderRole, ChoiceLabelsRole,
                ChoiceIndexRole, IsFlagRole, IsNumberRole };

    explicit QmlToolOptions(std::weak_ptr<CToolViewController> controller);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A number or text typed into a row (empty: back to the default); false when refused.
    Q_INVOKABLE bool choose(int row, const QString &value);
    // A flag's row ticked or not.
    Q_INVOKABLE bool tick(int row, bool on);
    // A choice picked by its place in the row's list; 0 is "none", the default.
    Q_INVOKABLE bool pick(int row, int choiceIndex);

    QString refusal() const { return m_refusal; }
    QString summary() const;
    // The controller's options changed (a reopened task brings its own).
    void refresh();
    // The host field's text changed.
    void setHost(const QString &host);

signals:
    void refusalChanged();
    void summaryChanged();

private:
    std::span<const ToolOptionField> fields() const;
    // The fields offered for that host, in the descriptor's order: the rows.
    std::vector<const ToolOptionField *> offeredFields(const QString &host) const;
    const ToolOptionField *fieldAt(int row) const;
    QString currentValue(const ToolOptionField &field) const;
    void setRefusal(const QString &refusal);

    std::weak_ptr<CToolViewController> m_controller;
    QString m_refusal;
    QString m_host;
};
