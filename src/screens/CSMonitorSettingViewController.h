#pragma once

#include "engines/CHttpFetch.h"
#include "engines/CServerMonitorAgent.h"
#include "platform/CAlertView.h"
#include "platform/ui/CSMonitorSettingUI.h"
#include "platform/ui/SplitViewRole.h"
#include "platform/ui/CViewController.h"

#include <memory>

class CSMonitorSettingViewController;

class CSMonitorSettingDelegate
{
public:
    virtual ~CSMonitorSettingDelegate() = default;
    // The settings screen has closed; it may be let go once this call has returned.
    virtual void serverMonitorSettingDone(CSMonitorSettingViewController *settings) = 0;
};

// The monitor's settings screen: the check interval, the request timeout, and what counts
// as a good answer: any answer, or exactly the content the address delivers when the
// user chooses it (fetched then). Done stores them in the settings holder it edits, or
// says with an alert which number is too small and stays open.
class CSMonitorSettingViewController : public CViewController, private CAlertViewDelegate
{
public:
    enum Choice { AnyAnswer = 0, CurrentContent = 1 };
    static constexpr uint64_t kMinimumInterval = 30;
    static constexpr uint64_t kMinimumTimeout = 5;
    static constexpr int kIntervalAlertTag = 2013061801;
    static constexpr int kTimeoutAlertTag = 2013061802;

    CSMonitorSettingViewController();
    ~CSMonitorSettingViewController() override;

    QString screenName() const override { return QStringLiteral("MonitorSettingView"); }
    // What a number field may hold: decimal digits only, at most 5 of them.
    static bool isAcceptableFieldText(const QString &text);

    // A screen: the values with the keyboard and the content view.
    void setUI(CSMonitorSettingUI *ui) { m_ui.setWhole(ui); }
    // A view that holds only the values (a terminal).
    void setFormUI(CSMonitorSettingFormUI *ui) { m_ui.setPart(ui); }
    void setDelegate(CSMonitorSettingDelegate *delegate) { m_delegate = delegate; }

    void viewDidLoad() override;
    void doneBtnClicked();
    // The user chose one of the two answers.
    void switchBtnTouchUpInside(int index);
    void switchSelectBtn(int index);
    void startRequest();
    void cancelRequest();
    // A tap outside the fields.
    void tap() { endEditing(); }

    std::shared_ptr<CServerMonitorAgent> serverMonitorAgent;
    int selectIndex = AnyAnswer;
    QString receivedString;

private:
    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;
    void fetched(const QByteArray &body);
    void fetchFailed();
    // A screen's keyboard and content view; a terminal has neither.
    void endEditing() const;
    void showContent(const QString &text) const;
    void setContentVisible(bool visible) const;
    void clearContent();
    // Queues the alert of a number below its minimum; the field is said by the tag.
    void refuse(const char *messageKey, int tag);

    SplitViewRole<CSMonitorSettingFormUI, CSMonitorSettingUI> m_ui;
    CSMonitorSettingDelegate *m_delegate = nullptr;
    CHttpFetch m_connection;
};
