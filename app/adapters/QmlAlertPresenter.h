#pragma once

#include "platform/CAlertView.h"
#include "platform/ui/CActionSheet.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QJSEngine;
class QQmlEngine;

// Presents the queued alert as a modal dialog, and the action sheet as a sheet rising
// from the bottom; the views read these properties and answer through press/choose.
class QmlAlertPresenter : public QObject, public CAlertPresenter, public CActionSheetUI
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Alerts)
    QML_SINGLETON
    Q_PROPERTY(bool alertVisible READ alertVisible NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(QStringList alertButtons READ alertButtons NOTIFY alertChanged)
    Q_PROPERTY(int alertDestructiveIndex READ alertDestructiveIndex NOTIFY alertChanged)
    // The button Enter presses, where the keyboard starts: the last one, but never a
    // deletion (Cancel then).
    Q_PROPERTY(int alertDefaultIndex READ alertDefaultIndex NOTIFY alertChanged)
    Q_PROPERTY(bool sheetVisible READ sheetVisible NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetCancel READ sheetCancel NOTIFY sheetChanged)
    Q_PROPERTY(QStringList sheetButtons READ sheetButtons NOTIFY sheetChanged)
public:
    // No default constructor: the engine would make its own presenter with it, where the
    // views must see the shell's (create()).
    explicit QmlAlertPresenter(QObject *parent) : QObject(parent) {}
    static QmlAlertPresenter *create(QQmlEngine *engine, QJSEngine *);

    void presentAlert(CAlertView *alert) override;
    void dismissAlert(CAlertView *alert) override;
    void presentActionSheet(const CActionSheet &sheet) override;
    void dismissActionSheet() override;

    bool alertVisible() const { return m_alert != nullptr; }
    QString alertTitle() const { return m_alert ? m_alert->title : QString(); }
    QString alertMessage() const { return m_alert ? m_alert->message : QString(); }
    QStringList alertButtons() const { return m_alert ? m_alert->buttonTitles() : QStringList(); }
    int alertDestructiveIndex() const { return m_alert ? m_alert->destructiveButtonIndex : -1; }
    int alertDefaultIndex() const;
    bool sheetVisible() const { return m_sheet.has_value(); }
    QString sheetTitle() const { return m_sheet ? m_sheet->title : QString(); }
    QString sheetCancel() const { return m_sheet ? m_sheet->cancelButtonTitle : QString(); }
    QStringList sheetButtons() const { return m_sheet ? m_sheet->otherButtonTitles : QStringList(); }

    Q_INVOKABLE void press(int index);
    // The keyboard's answers: Escape presses the cancel button (the only button when
    // there is no cancel button), Enter the default one (the last).
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void pressDefault();
    // 0 is the cancel button, 1… the others.
    Q_INVOKABLE void choose(int index);

signals:
    void alertChanged();
    void sheetChanged();

private:
    CAlertView *m_alert = nullptr;
    std::optional<CActionSheet> m_sheet;
};
