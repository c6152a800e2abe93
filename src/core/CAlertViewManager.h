#pragma once

#include "CAlertTaskNode.h"

#include <any>
#include <memory>
#include <vector>

// Shows alerts one at a time, in the order they were queued. Main thread only.
class CAlertViewManager
{
public:
    static CAlertViewManager *sharedInstance();

    bool registration(std::unique_ptr<CAlertView> alert);
    bool registration(std::unique_ptr<CAlertView> alert, std::any userObject);
    // The user object queued with alert, or nullptr once its entry is gone.
    const std::any *getUserObjectByAlert(const CAlertView *alert) const;
    bool removeAlert(const CAlertView *alert);
    // Queues the error alert of a save that failed: what could not be written, at path.
    bool reportFailedSave(const QString &path);
    // Queues a warning alert with a text that is already written out; a notice when the
    // step it tells of still succeeded.
    bool reportProblem(const QString &text, bool notice = false);
    // Queues the error alert of a file that could not be read and is left out: its path
    // and why.
    bool reportFailedRead(const QString &path, const QString &reason);

    void alertTaskNodeCallBack(CAlertView *alert);

    std::vector<std::unique_ptr<CAlertTaskNode>> stack;   // front = index 0
    CAlertTaskNode *currentAlertNode = nullptr;

private:
    bool reportError(const QString &message);
    bool report(const char *titleKey, const QString &message, bool notice);
    void detectAlertViewList();
    int indexOfAlert(const CAlertView *alert) const;
    std::unique_ptr<CAlertTaskNode> takeNode(const CAlertView *alert);

    // The entry of an alert removed while on screen: it stays visible (and alive)
    // until the next display check closes it.
    std::unique_ptr<CAlertTaskNode> m_detachedCurrent;
};
