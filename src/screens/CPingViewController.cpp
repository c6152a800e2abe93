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
    m_endedRequests = 0;
    pingAgent = std::make_unique<CPingWrapper>();
    pingAgent->setOutStream(this);
    const CToolOptions &options = runOptions();
    pingAgent->intervalSeconds = options.number(QStringLiteral("interval"), pingAgent->intervalSeconds);
    pingAgent->payloadSize = int(options.number(QStringLiteral("size"), pingAgent->payloadSize));
    pingAgent->replyTimeoutSeconds = options.number(QStringLiteral("timeout"), pingAgent->replyTimeoutSeconds);
    pingAgent->runPingWithHost(trimmedHost);
}

void CPingViewController::stopEngine()
{
    if (!pingAgent)
        return;
    pingAgent->stopPing();
    pingAgent.reset();
}

void CPingViewController::runEventArrived(const CToolEvent &event)
{
    const qint64 limit = qint64(runOptions().number(QStringLiteral("count"), 0));
    const bool endsRequest = event.kind == u"reply" || event.kind == u"timeout" || event.kind == u"error";
    if (limit > 0 && endsRequest && ++m_endedRequests == limit)
        endRunAfterPostedLines("count");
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
