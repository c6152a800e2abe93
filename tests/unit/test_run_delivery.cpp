// How an engine run's calls reach the main thread: in order, on the main thread, and not
// at all once the run is cancelled, even when they were already waiting in the queue.
#include "engines/CRunDelivery.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Posts the numbers 0..count-1 from a thread of its own and waits for that thread.
void postFromAnotherThread(const std::shared_ptr<CRunDelivery> &delivery, std::vector<int> *heard,
                           std::vector<bool> *onMainThread, int count)
{
    std::thread([=] {
        for (int index = 0; index < count; ++index) {
            delivery->post([=] {
                heard->push_back(index);
                onMainThread->push_back(QThread::currentThread() == qApp->thread());
            });
        }
    }).join();
}

} // namespace

TEST(RunDelivery, CallsArriveInOrderOnTheMakingThread)
{
    auto delivery = std::make_shared<CRunDelivery>();
    std::vector<int> heard;
    std::vector<bool> onMainThread;
    postFromAnotherThread(delivery, &heard, &onMainThread, 50);
    EXPECT_TRUE(heard.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.size(), 50u);
    for (int index = 0; index < 50; ++index) {
        EXPECT_EQ(heard[size_t(index)], index);
        EXPECT_TRUE(onMainThread[size_t(index)]);
    }
}

TEST(RunDelivery, CancelDropsQueuedCallsAndLaterPosts)
{
    auto delivery = std::make_shared<CRunDelivery>();
    std::vector<int> heard;
    std::vector<bool> onMainThread;
    postFromAnotherThread(delivery, &heard, &onMainThread, 3);
    delivery->cancel();
    postFromAnotherThread(delivery, &heard, &onMainThread, 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivery->isCancelled());
    EXPECT_TRUE(heard.empty());
}

TEST(RunDelivery, CancelInsideADeliveredCallStopsTheRest)
{
    auto delivery = std::make_shared<CRunDelivery>();
    std::vector<int> heard;
    delivery->post([&] {
        heard.push_back(0);
        delivery->cancel();
    });
    delivery->post([&] { heard.push_back(1); });
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, std::vector<int> { 0 });
}

TEST(RunDelivery, OutlivingItsOwnerOnTheWorkerIsHarmless)
{
    auto delivery = std::make_shared<CRunDelivery>();
    std::vector<int> heard;
    // The owner lets go first; the worker holds the last reference and drops it.
    std::thread worker([delivery = std::move(delivery), &heard]() mutable {
        delivery->post([&] { heard.push_back(0); });
        delivery.reset();
    });
    worker.join();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(heard, std::vector<int> { 0 });
}
