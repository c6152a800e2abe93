#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The help pages of the tools for the views: the page on show (one at a time, over the
// whole window) and the tools that have one, as About lists them. The texts come from
// the tool catalog's help table.
class QmlToolHelp : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToolHelp)
    QML_SINGLETON
    // {name, title} of each menu row with a help page, in menu order.
    Q_PROPERTY(QVariantList tools READ tools CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY pageChanged)
    Q_PROPERTY(QString title READ title NOTIFY pageChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY pageChanged)
    // Each field's name and meaning, as styled text.
    Q_PROPERTY(QString fields READ fields NOTIFY pageChanged)
    Q_PROPERTY(QString results READ results NOTIFY pageChanged)
public:
    explicit QmlToolHelp(QObject *parent = nullptr);

    QVariantList tools() const { return m_tools; }
    bool shown() const { return !m_title.isEmpty(); }
    QString title() const { return m_title; }
    QString summary() const { return m_summary; }
    QString fields() const { return m_fields; }
    QString results() const { return m_results; }

    // Shows the page of the tool of that name; false (and nothing shown) for a name
    // without one.
    Q_INVOKABLE bool show(const QString &name);
    Q_INVOKABLE void close();

signals:
    void pageChanged();

private:
    QVariantList m_tools;
    QString m_title;
    QString m_summary;
    QString m_fields;
    QString m_results;
};
