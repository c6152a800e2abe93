#pragma once

#include "CToolViewController.h"
#include "engines/CTraceRouteWrapperDelegate.h"

#include <QObject>
#include <memory>
#include <vector>

class CTraceRouteWrapper;

// The Traceroute screen: the shared tool session with a trace per run. Fragments carry
// their own line breaks and are shown and logged as they come; a rerun's log gets the
// header before the new trace.
class CTraceRouteViewController : public CToolViewController, private CTraceRouteWrapperDelegate
{
public:
    CTraceRouteViewController();
    ~CTraceRouteViewController() override;

    QString screenName() const override { return QStringLiteral("TraceView"); }

protected:
    void startEngine(const QString &trimmedHost) override;
    void stopEngine() override;

private:
    // Engine thread, or the main thread for the end after the target answered.
    void didTraceRouteWithMessage(const QString &message) override;
    void didTraceRouteFailWithMessage(const QString &message) override;
    void didTraceRouteEvent(const CToolEvent &event) override { m_poster.postEvent(event); }
    void didTraceRouteEnd() override;

    std::unique_ptr<CTraceRouteWrapper> traceRouter;
    RunPoster m_poster;
    // A cancelled trace may still be inside a name lookup; it is let go when its thread
    // ends, so that Stop never waits for the resolver.
    std::vector<std::unique_ptr<CTraceRouteWrapper>> m_cancelled;
    QObject m_mainThread;
};
