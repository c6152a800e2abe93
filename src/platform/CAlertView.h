#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class CAlertView;

// What an alert tells its handler. Every event is optional.
class CAlertViewDelegate
{
public:
    virtual ~CAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(CAlertView *, int) {}
    virtual void alertViewWillDismissWithButtonIndex(CAlertView *, int) {}
    virtual void alertViewDidDismissWithButtonIndex(CAlertView *, int) {}
    virtual void alertViewCancel(CAlertView *) {}
    virtual void willPresentAlertView(CAlertView *) {}
    virtual void didPresentAlertView(CAlertView *) {}
};

// Shows alerts on the platform at hand: modal dialogs in the app, standard error in the
// CLI, a recording in tests. The presenter answers an alert by calling pressButton, from
// the event loop and never from inside presentAlert (answering may delete the alert).
class CAlertPresenter
{
public:
    virtual ~CAlertPresenter() = default;
    virtual void presentAlert(CAlertView *alert) = 0;
    // The alert closes (answered, or gone unanswered): a presenter that keeps it on show
    // takes it down. A terminal, which printed it and answered at once, has nothing to do.
    virtual void dismissAlert(CAlertView *) {}
};

// A modal message with a title, a message, a cancel button (index 0 when present) and
// further buttons, an integer tag and a handler.
class CAlertView
{
public:
    CAlertView(const QString &title, const QString &message, CAlertViewDelegate *delegate,
               const QString &cancelButtonTitle, const QStringList &otherButtonTitles = {});
    virtual ~CAlertView();

    // Builds an alert from localised keys; empty keys give no text / no button.
    static std::unique_ptr<CAlertView> withKeys(const QString &titleKey, const QString &messageKey,
                                const QString &cancelKey, const QStringList &otherKeys = {},
                                CAlertViewDelegate *delegate = nullptr);

    // The question before something is deleted, whose message says what goes and how
    // many: Cancel first, Delete last and marked as destructive (index 1).
    static std::unique_ptr<CAlertView> deletionQuestion(const QString &message, CAlertViewDelegate *delegate);

    static void setPresenter(CAlertPresenter *presenter);
    static CAlertPresenter *presenter();

    QString title;
    QString message;
    int tag = 0;
    // Tells what happened without saying that something failed (the CLI's exit status
    // stays as it is).
    bool notice = false;
    // The button that deletes something, drawn as such; -1 for none.
    int destructiveButtonIndex = -1;
    CAlertViewDelegate *delegate = nullptr;

    QStringList buttonTitles() const { return m_buttons; }
    int cancelButtonIndex() const { return m_hasCancel ? 0 : -1; }

    void show();
    bool isVisible() const { return m_visible; }
    // Closes the alert as if button index had been pressed, without the pressed event.
    void dismissWithClickedButtonIndex(int index);
    // The user pressed button index: pressed, will dismiss, hidden, did dismiss.
    void pressButton(int index);

private:
    void finishDismiss(int index);

    QStringList m_buttons;
    bool m_hasCancel = false;
    bool m_visible = false;
};
