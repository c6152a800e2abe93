#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// Hands the calls of one engine run from its worker thread to the thread that made this
// object (the main thread), in the order they were posted, until cancel(): from then on
// nothing more is run there, not even calls that were posted before and still wait in
// the queue. The worker keeps the object alive through a shared pointer, so a run that
// outlives its engine posts into a cancelled object and nothing happens.
class CRunDelivery
{
public:
    CRunDelivery();
    ~CRunDelivery();
    CRunDelivery(const CRunDelivery &) = delete;
    CRunDelivery &operator=(const CRunDelivery &) = delete;

    // Any thread.
    void post(std::function<void()> call);
    bool isCancelled() const { return *m_cancelled; }
    // The making thread only; safe inside a call this object delivers.
    void cancel();

private:
    std::mutex m_mutex;
    // Lives on the making thread; posted calls are queued to it. Null once cancelled.
    QObject *m_context = nullptr;
    // Read by each queued call when it runs, so a cancel between post and run wins.
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};
