#include "CTraceRouteViewController.h"

#include "engines/CTraceRouteWrapper.h"

#include <QThread>

namespace {

const ToolProfile kProfile{.taskType = TaskTypeTraceRoute,
                           .titleKey = "TraceView_Title_Key",
                           .emptyHostMessageKey = "PingView_Alert_Empty_Host_IP_Key",
                           .logJoint = "",
                           .headerOnNewRun = false,
                           .headerOnRerun = true};

} // namespace

CTraceRouteViewController::CTraceRouteViewController() : CToolViewController(kProfile) {}

CTraceRouteViewController::~CTraceRouteViewController()
{
    stopEngine();
}

void CTraceRouteViewController::startEngine(const QString &trimmedHost)
{
    m_poster = currentRunPoster();
    traceRouter = std::make_unique<CTraceRouteWrapper>();
    traceRouter->outputDelegate = this;
    traceRouter->hostName = trimmedHost;
    const CToolOptions &options = runOptions();
    traceRouter->maxHops = int(options.number(QStringLiteral("max-hops"), traceRouter->maxHops));
    traceRouter->probesPerHop = int(options.number(QStringLiteral("queries"), traceRouter->probesPerHop));
    traceRouter->timeout = options.number(QStringLiteral("wait"), traceRouter->timeout);
    traceRouter->startTraceRoute();
}

void CTraceRouteViewController::stopEngine()
{
    if (!traceRouter)
        return;
    traceRouter->cancelTraceRoute();
    QThread *thread = traceRouter->subThread;
    if (!thread || thread->isFinished()) {
        traceRouter.reset();
        return;
    }
    CTraceRouteWrapper *cancelled = traceRouter.get();
    m_cancelled.push_back(std::move(traceRouter));
    QObject::connect(thread, &QThread::finished, &m_mainThread, [this, cancelled] {
        std::erase_if(m_cancelled, [cancelled](const auto &engine) { return engine.get() == cancelled; });
    }, Qt::QueuedConnection);
}

void CTraceRouteViewController::didTraceRouteWithMessage(const QString &message)
{
    m_poster.postResultString(message);
}

void CTraceRouteViewController::didTraceRouteFailWithMessage(const QString &message)
{
    m_poster.postResultString(message);
}

void CTraceRouteViewController::didTraceRouteEnd()
{
    // Queued like the fragments, so that every fragment is shown before the end.
    m_poster.postEngineSelfStopped();
}
