/*
 * Checks how work gets onto the main thread's event loop and what happens to it there: order, work
 * posted from another thread, work tied to a QObject that is gone, and resumes of coroutines. The
 * first three tests turn the loop with spinUntil, while the last two call runPostedWork() once, so
 * whatever they expect must have run by the time it returns. Work captures the test's locals by
 * reference and so has to run before the test ends.
 */
#include "Platform/Runtime/MainThread.h"

#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/SerialExecutor.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QThread>

#include <future>
#include <thread>
#include <vector>

using tessaroy::platform::MainThread;
using tessaroy::test::spinUntil;

TEST(MainThread, PostIsAlwaysDeferredAndKeepsOrder)
{
    EXPECT_TRUE(MainThread::isCurrent());
    std::vector<int> order;
    MainThread::post([&] { order.push_back(1); });
    MainThread::post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int> {1, 2}));
}

TEST(MainThread, WorkPostedFromAnotherThreadRunsOnTheMainThread)
{
    std::atomic<bool> ranOnMain = false;
    std::atomic<bool> isCurrentOnWorker = true;
    std::thread worker([&] {
        isCurrentOnWorker = MainThread::isCurrent();
        MainThread::post([&] { ranOnMain = MainThread::isCurrent(); });
    });
    // The main loop has not turned yet, so the post is still queued when its poster has ended; it
    // must run all the same.
    worker.join();
    EXPECT_FALSE(isCurrentOnWorker);
    EXPECT_TRUE(spinUntil([&] { return ranOnMain.load(); }));
}

TEST(MainThread, WorkForADestroyedContextIsDropped)
{
    auto context = std::make_unique<QObject>();
    QObject survivor;
    bool droppedRan = false;
    bool survivorRan = false;
    MainThread::post(context.get(), [&] { droppedRan = true; });
    MainThread::post(&survivor, [&] { survivorRan = true; });
    context.reset();
    // The survivor's work was posted second, so once it has run, the first post has had its turn.
    ASSERT_TRUE(spinUntil([&] { return survivorRan; }));
    EXPECT_FALSE(droppedRan);
}

namespace {

QCoro::Task<> receiveUntilFinished(std::shared_ptr<tessaroy::platform::Channel<int>> channel, bool* ended)
{
    for (;;) {
        const std::optional<int> value = co_await channel->receive();
        if (!value)
            break;
    }
    *ended = true;
}

QCoro::Task<> awaitExecutorWork(
    tessaroy::platform::SerialExecutor& executor, std::shared_future<void> go, bool* ended)
{
    auto work = [go] { go.wait(); };
    co_await executor.run(std::move(work));
    *ended = true;
}

} // namespace

TEST(MainThread, PostedWorkAndQueuedResumesRunWithoutAnotherTurnOfTheLoop)
{
    auto channel = std::make_shared<tessaroy::platform::Channel<int>>();
    bool receiverEnded = false;
    receiveUntilFinished(channel, &receiverEnded);
    std::vector<int> order;
    MainThread::post([&] { order.push_back(1); });
    MainThread::post([&] { order.push_back(2); });
    bool deletedLater = false;
    auto* later = new QObject;
    QObject::connect(later, &QObject::destroyed, [&] { deletedLater = true; });
    later->deleteLater();
    // The receiver's wake-up for the value is queued behind the posts.
    channel->send(7);
    // The receiver must take 7, wait again and then see the end, so one resume is not enough to
    // set its flag.
    channel->finish();

    MainThread::runPostedWork();
    EXPECT_EQ(order, (std::vector<int> {1, 2}));
    EXPECT_TRUE(receiverEnded);
    EXPECT_TRUE(deletedLater);
}

// The executor's work goes on only once the main thread's last posts ran: the resume it queues then
// still runs, and the coroutine ends, instead of staying suspended with what it holds.
TEST(MainThread, ResumesStillToComeFromAnExecutorAreWaitedFor)
{
    tessaroy::platform::SerialExecutor executor(QStringLiteral("com.tessaroy.tests.latework"));
    std::promise<void> go;
    bool ended = false;
    awaitExecutorWork(executor, go.get_future().share(), &ended);
    // The executor's thread blocks until this post runs inside runPostedWork(), so its resume
    // cannot be queued before that call begins.
    MainThread::post([&] { go.set_value(); });

    MainThread::runPostedWork();
    EXPECT_TRUE(ended);
}
