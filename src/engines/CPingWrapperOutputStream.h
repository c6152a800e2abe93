#pragma once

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
    // The engine has ended the run itself after a failure.
    virtual void CPingWrapperSelfStoped() {}
};
