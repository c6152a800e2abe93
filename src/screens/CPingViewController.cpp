#include "CPingViewController.h"

#include "engines/CPingWrapper.h"

namespace {

const ToolProfile kProfile{.taskType = TaskTypePing,
                           .titleKey = "PingView_Title_Key",
                           .emptyHostMessageKey = "PingView_Alert_Empty_Host_IP_Key"};

} // namespace

CPingViewController::CPingViewController() : CToolViewController(kProfile) {}

CPingViewController::~CPingViewController()
{
    stopEngine();
}

void CPingViewController::startEngine(const QString &trimmedHost)
{
    m_poster = currentRunPoster();
    pingAgent = std::make_unique<CPingWrapper>();
    pingAgent->setOutStream(this);
    pingAgent->runPingWithHost(trimmedHost);
}

void CPingViewController::stopEngine()
{
    if (!pingAgent)
        return;
    pingAgent->stopPing();
    pingAgent.reset();
}

// The kind of line is not used: every kind is shown and logged alike.
void CPingViewController::CPingWrapperOutputStreamString(const QString &text, int)
{
    m_poster.postResultString(text);
}

void CPingViewController::CPingWrapperSelfStoped()
{
    m_poster.postEngineSelfStopped();
}
