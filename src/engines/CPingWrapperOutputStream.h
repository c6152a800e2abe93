#pragma once

#include "CToolEvent.h"

#include <QString>

// Where a ping run's transcript goes. Every call except the statistics block arrives on
// the run's worker thread; an implementation hands the text to its own thread without
// waiting for it (waiting on the main thread while it stops the run would deadlock).
class CPingWrapperOutputStream
{
public:
    // Kinds of transcript line.
    enum Type { Information = 0, Reply = 1, Error = 2 };

    virtual ~CPingWrapperOutputStream() = default;
    virtual void CPingWrapperOutputStreamString(const QString &text, int type) { Q_UNUSED(text) Q_UNUSED(type) }
    // The same line in structured form ("start", "reply", "timeout", "error",
    // "statistics"), right before its text and on the same thread.
    virtual void CPingWrapperOutputStreamEvent(const CToolEvent &event) { Q_UNUSED(event) }
    // The engine has ended the run itself after a failure.
    virtual void CPingWrapperSelfStoped() {}
};
