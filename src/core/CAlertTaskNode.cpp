#include "CAlertTaskNode.h"

#include "CAlertViewManager.h"

CAlertTaskNode::CAlertTaskNode(std::unique_ptr<CAlertView> alert, CAlertViewManager *manager,
                               std::any userObject)
    : alertViewObject(std::move(alert)),
      alertManagerDelegate(manager),
      userObjcet(std::move(userObject)),
      alertViewDelegate(alertViewObject->delegate)
{
    alertViewObject->delegate = this;
}

void CAlertTaskNode::alertViewClickedButtonAtIndex(CAlertView *alert, int index)
{
    if (alertViewDelegate)
        alertViewDelegate->alertViewClickedButtonAtIndex(alert, index);
}

void CAlertTaskNode::alertViewWillDismissWithButtonIndex(CAlertView *alert, int index)
{
    if (alertViewDelegate)
        alertViewDelegate->alertViewWillDismissWithButtonIndex(alert, index);
}

void CAlertTaskNode::alertViewDidDismissWithButtonIndex(CAlertView *alert, int index)
{
    if (alertViewDelegate)
        alertViewDelegate->alertViewDidDismissWithButtonIndex(alert, index);
    // This removes (and deletes) this entry and its alert: nothing follows.
    alertManagerDelegate->alertTaskNodeCallBack(alert);
}

void CAlertTaskNode::alertViewCancel(CAlertView *alert)
{
    if (alertViewDelegate)
        alertViewDelegate->alertViewCancel(alert);
}

void CAlertTaskNode::willPresentAlertView(CAlertView *alert)
{
    if (alertViewDelegate)
        alertViewDelegate->willPresentAlertView(alert);
}

void CAlertTaskNode::didPresentAlertView(CAlertView *alert)
{
    if (alertViewDelegate)
        alertViewDelegate->didPresentAlertView(alert);
}
