#pragma once

#include "platform/CAlertView.h"

#include <any>
#include <memory>

class CAlertViewManager;

// One pending alert of the queue. It stands between the alert and the handler the alert
// had before it was queued: every event goes on to that handler, and after did-dismiss
// the queue hears that the alert is gone.
class CAlertTaskNode : public CAlertViewDelegate
{
public:
    CAlertTaskNode(std::unique_ptr<CAlertView> alert, CAlertViewManager *manager, std::any userObject);

    std::unique_ptr<CAlertView> alertViewObject;
    CAlertViewManager *alertManagerDelegate = nullptr;
    std::any userObjcet;
    CAlertViewDelegate *alertViewDelegate = nullptr;   // not owned

    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override;
    void alertViewWillDismissWithButtonIndex(CAlertView *alert, int index) override;
    void alertViewDidDismissWithButtonIndex(CAlertView *alert, int index) override;
    void alertViewCancel(CAlertView *alert) override;
    void willPresentAlertView(CAlertView *alert) override;
    void didPresentAlertView(CAlertView *alert) override;
};
