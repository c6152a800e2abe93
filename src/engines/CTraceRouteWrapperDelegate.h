#pragma once

#include "CToolEvent.h"

#include <QString>

// Where a trace's transcript goes. Fragments, and the end event after an error or the
// silent-hop limit, arrive on the trace's own thread; the end event after the target
// answered is posted to the main thread. An implementation hands engine-thread calls to
// its own thread without waiting for them (waiting while the main thread cancels the
// trace would deadlock). After cancelTraceRoute has returned nothing arrives any more.
class CTraceRouteWrapperDelegate
{
public:
    virtual ~CTraceRouteWrapperDelegate() = default;
    // One piece of the transcript, appended as it is; line breaks are inside the pieces,
    // mostly at their start.
    virtual void didTraceRouteWithMessage(const QString &message) { Q_UNUSED(message) }
    // The text of the error that ends the trace (resolution, sockets, sending, receiving),
    // arriving like a fragment, which it is unless told apart here.
    virtual void didTraceRouteFailWithMessage(const QString &message) { didTraceRouteWithMessage(message); }
    // A fragment's content in structured form ("start", "hop", "hop_timeout", "warning",
    // "error"), right before the fragment and on the same thread.
    virtual void didTraceRouteEvent(const CToolEvent &event) { Q_UNUSED(event) }
    // The trace is over by itself: target reached, too many silent hops, or an error.
    virtual void didTraceRouteEnd() {}
};
