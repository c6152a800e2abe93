#include "CPingViewController.h"

#include "engines/CPingWrapper.h"

CPingViewController::CPingViewController() = default;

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

void CPingViewController::CPingWrapperOutputStreamString(const QString &text, int type)
{
    m_poster.postResultString(text, type);
}

void CPingViewController::CPingWrapperSelfStoped()
{
    m_poster.postEngineSelfStopped();
}
