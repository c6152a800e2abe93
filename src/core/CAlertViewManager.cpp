#include "CAlertViewManager.h"

#include "Common/LocalizedStrings.h"

CAlertViewManager *CAlertViewManager::sharedInstance()
{
    static CAlertViewManager instance;
    return &instance;
}

bool CAlertViewManager::registration(std::unique_ptr<CAlertView> alert)
{
    return registration(std::move(alert), std::any());
}

bool CAlertViewManager::registration(std::unique_ptr<CAlertView> alert, std::any userObject)
{
    if (!alert)
        return false;
    stack.push_back(std::make_unique<CAlertTaskNode>(std::move(alert), this, std::move(userObject)));
    detectAlertViewList();
    return true;
}

int CAlertViewManager::indexOfAlert(const CAlertView *alert) const
{
    for (size_t i = 0; i < stack.size(); ++i) {
        if (stack[i]->alertViewObject.get() == alert)
            return int(i);
    }
    return -1;
}

const std::any *CAlertViewManager::getUserObjectByAlert(const CAlertView *alert) const
{
    const int index = indexOfAlert(alert);
    if (index < 0 || !stack[size_t(index)]->userObjcet.has_value())
        return nullptr;
    return &stack[size_t(index)]->userObjcet;
}

std::unique_ptr<CAlertTaskNode> CAlertViewManager::takeNode(const CAlertView *alert)
{
    if (m_detachedCurrent && m_detachedCurrent->alertViewObject.get() == alert)
        return std::move(m_detachedCurrent);
    const int index = indexOfAlert(alert);
    if (index < 0)
        return nullptr;
    std::unique_ptr<CAlertTaskNode> node = std::move(stack[size_t(index)]);
    stack.erase(stack.begin() + index);
    return node;
}

bool CAlertViewManager::removeAlert(const CAlertView *alert)
{
    if (indexOfAlert(alert) < 0)
        return false;
    std::unique_ptr<CAlertTaskNode> node = takeNode(alert);
    if (node.get() == currentAlertNode) {
        if (node->alertViewObject->isVisible())
            m_detachedCurrent = std::move(node);
        else
            currentAlertNode = nullptr;
    }
    return true;
}

void CAlertViewManager::detectAlertViewList()
{
    if (stack.empty())
        return;
    if (currentAlertNode && currentAlertNode->alertViewObject->isVisible()
        && stack.front().get() != currentAlertNode) {
        currentAlertNode->alertViewObject->dismissWithClickedButtonIndex(0);
        if (stack.empty())
            return;
    }
    CAlertTaskNode *front = stack.front().get();
    if (front->alertViewObject && !front->alertViewObject->isVisible()) {
        currentAlertNode = front;
        front->alertViewObject->show();
    }
}

void CAlertViewManager::alertTaskNodeCallBack(CAlertView *alert)
{
    // Called from inside the dismissed alert's own event: the entry and its alert are
    // deleted on return from here, and their callers touch neither afterwards.
    std::unique_ptr<CAlertTaskNode> finished = takeNode(alert);
    if (finished && finished.get() == currentAlertNode)
        currentAlertNode = nullptr;
    detectAlertViewList();
}

bool CAlertViewManager::reportFailedSave(const QString &path)
{
    return reportError(LocalizedStrings::format(QStringLiteral("Alert_Save_Failed_Key"), path));
}

bool CAlertViewManager::reportFailedRead(const QString &path, const QString &reason)
{
    return reportError(LocalizedStrings::format(QStringLiteral("Alert_Read_Failed_Key"), path, reason));
}

bool CAlertViewManager::reportError(const QString &message)
{
    return report("Alert_Title_Error_Key", message, false);
}

bool CAlertViewManager::reportProblem(const QString &text, bool notice)
{
    return report("Alert_Title_Warning_Key", text, notice);
}

bool CAlertViewManager::report(const char *titleKey, const QString &message, bool notice)
{
    auto alert = CAlertView::withKeys(QString::fromLatin1(titleKey), QString(), QStringLiteral("Alert_Button_Confirm_Key"));
    alert->message = message;
    alert->notice = notice;
    return registration(std::move(alert));
}
