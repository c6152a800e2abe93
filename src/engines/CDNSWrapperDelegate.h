#pragma once

#include "CToolEvent.h"

#include <QList>
#include <QString>

// The receiver of a DNS lookup. Both calls arrive on the thread that made the engine
// (the main thread), never after the engine was cancelled or destroyed.
class CDNSWrapperDelegate
{
public:
    virtual ~CDNSWrapperDelegate() = default;
    // The records of the block in structured form ("record"), or why there are none
    // ("no_response" with its "reason"), right before the block.
    virtual void didResolveRecords(const QList<CToolEvent> &records) { Q_UNUSED(records) }
    // The whole result block of the lookup.
    virtual void didResponse(const QString &text) { Q_UNUSED(text) }
    // The resolver could not be initialised; there is no text.
    virtual void didDNSLookupFailed() {}
};
