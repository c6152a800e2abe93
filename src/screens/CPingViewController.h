#pragma once

#include "CToolViewController.h"
#include "engines/CPingWrapperOutputStream.h"

#include <memory>

class CPingWrapper;

// The Ping screen: the shared tool session with a ping engine per run.
class CPingViewController : public CToolViewController, private CPingWrapperOutputStream
{
public:
    CPingViewController();
    ~CPingViewController() override;

    QString screenName() const override { return QStringLiteral("PingView"); }
    void setPingTaskItem(std::shared_ptr<CTaskItem> task) { setTaskItem(std::move(task)); }

protected:
    void startEngine(const QString &trimmedHost) override;
    void stopEngine() override;
    // With a count, the run ends as Stop does once that many requests have ended.
    void runEventArrived(const CToolEvent &event) override;

private:
    // Engine thread (the statistics block: main thread); handed on without waiting.
    void CPingWrapperOutputStreamString(const QString &text, int type) override;
    void CPingWrapperOutputStreamEvent(const CToolEvent &event) override { m_poster.postEvent(event); }
    void CPingWrapperSelfStoped() override;

    std::unique_ptr<CPingWrapper> pingAgent;
    // Set before the engine starts and left alone until it has stopped.
    RunPoster m_poster;
    // Requests of the run that have ended (a reply, a time-out or a failure).
    qint64 m_endedRequests = 0;
};
