#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QSocketNotifier;

// Unix signals delivered on the event loop of the thread that made this: the handler
// only writes the signal's number to a pipe, whose reading end a QSocketNotifier
// watches; everything else happens in `handler` on the event loop. While one exists
// for a signal, a newer one takes it over; the previous disposition (and the older
// notifier) comes back when the newer one is destroyed.
class SignalNotifier : public QObject
{
public:
    SignalNotifier(std::initializer_list<int> signalNumbers, std::function<void(int)> handler);
    ~SignalNotifier() override;

    // False when the pipe could not be made: the signals keep their dispositions.
    bool isWatching() const { return m_notifier != nullptr; }

private:
    struct Previous;
    void drain();

    int m_pipe[2] = {-1, -1};
    std::function<void(int)> m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Previous> m_previous;
};
