#include "Platform/Runtime/SerialExecutor.h"

#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/MainThread.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <stdexcept>
#include <vector>

using tessaroy::platform::MainThread;
using tessaroy::platform::SerialExecutor;
using tessaroy::test::spinUntil;

namespace {

struct RunOutcome {
    std::optional<int> value;
    bool workOnExecutor = false;
    bool resumedOnMain = false;
};

// The work waits until the main loop has run a posted job, so it can only finish if awaiting it
// leaves the main loop free.
QCoro::Task<> runGatedWork(SerialExecutor* executor, std::atomic<bool>* gate, RunOutcome* out)
{
    out->value = co_await executor->run([executor, gate, out] {
        out->workOnExecutor = executor->isCurrent();
        QElapsedTimer waited;
        waited.start();
        while (!gate->load() && waited.elapsed() < 5000)
            QThread::yieldCurrentThread();
        return gate->load() ? 42 : -1;
    });
    out->resumedOnMain = MainThread::isCurrent();
}

QCoro::Task<> runThrowingWork(SerialExecutor* executor, std::vector<std::string>* caught)
{
    try {
        co_await executor->run([]() -> int { throw std::runtime_error("value work failed"); });
    } catch (const std::runtime_error& error) {
        caught->push_back(error.what());
    }
    try {
        co_await executor->run([] { throw std::runtime_error("void work failed"); });
    } catch (const std::runtime_error& error) {
        caught->push_back(error.what());
    }
    caught->push_back(MainThread::isCurrent() ? "on main" : "elsewhere");
}

// An actor operation that hops to the main thread and back while it runs on its executor.
QCoro::Task<> runActorOperation(SerialExecutor* executor, std::optional<int>* out)
{
    *out = co_await executor->run([executor]() -> QCoro::Task<int> {
        const int fromMain = co_await MainThread::run([] { return MainThread::isCurrent() ? 10 : 0; });
        co_return fromMain + (executor->isCurrent() ? 1 : 0);
    });
    *out = **out + (MainThread::isCurrent() ? 100 : 0);
}

} // namespace

TEST(SerialExecutor, RunAwaitedFromTheMainThreadLeavesItsLoopRunning)
{
    SerialExecutor executor(QStringLiteral("test.executor"));
    std::atomic<bool> gate = false;
    RunOutcome outcome;
    runGatedWork(&executor, &gate, &outcome);
    MainThread::post([&] { gate = true; });

    ASSERT_TRUE(spinUntil([&] { return outcome.value.has_value(); }));
    EXPECT_EQ(outcome.value, 42);
    EXPECT_TRUE(outcome.workOnExecutor);
    EXPECT_TRUE(outcome.resumedOnMain);
}

TEST(SerialExecutor, CoroutineWorkRunsOnTheExecutorAndMayHopToTheMainThread)
{
    SerialExecutor executor(QStringLiteral("test.actor"));
    std::optional<int> result;
    runActorOperation(&executor, &result);
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, 111);
}

TEST(SerialExecutor, ExceptionsFromWorkReachTheAwaiterOnItsOwnThread)
{
    SerialExecutor executor(QStringLiteral("test.throwing"));
    std::vector<std::string> caught;
    runThrowingWork(&executor, &caught);
    ASSERT_TRUE(spinUntil([&] { return caught.size() == 3; }));
    EXPECT_EQ(caught, (std::vector<std::string> {"value work failed", "void work failed", "on main"}));
}

TEST(SerialExecutor, RunsPostedWorkInOrderAndDrainsItOnDestruction)
{
    std::vector<int> order;
    bool contextOnExecutor = false;
    {
        SerialExecutor executor(QStringLiteral("test.drain"));
        EXPECT_FALSE(executor.isCurrent());
        EXPECT_EQ(executor.context()->thread()->objectName(), QStringLiteral("test.drain"));
        executor.post([&] {
            contextOnExecutor = executor.context()->thread() == QThread::currentThread();
            QThread::msleep(20); // the rest queue up behind this job
        });
        executor.post([] { throw std::runtime_error("logged, not fatal"); });
        for (int i = 0; i < 100; ++i)
            executor.post([&order, i] { order.push_back(i); });
    }
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_TRUE(contextOnExecutor);
}

namespace {

// A loop that reads its channel on the executor until the channel is finished.
QCoro::Task<> readUntilFinished(std::shared_ptr<tessaroy::platform::Channel<int>> input, bool* ended)
{
    // Awaited into a variable: GCC 12 miscompiles a co_await inside a loop condition.
    for (;;) {
        const std::optional<int> value = co_await input->receive();
        if (!value)
            break;
    }
    *ended = true;
}

} // namespace

// A coroutine that the last job wakes still runs to its end before the thread stops: a reader
// left suspended would keep its frame, and all it holds, for good.
TEST(SerialExecutor, CoroutinesWokenByTheLastJobsEndBeforeTheThreadStops)
{
    auto input = std::make_shared<tessaroy::platform::Channel<int>>();
    bool ended = false;
    {
        SerialExecutor executor(QStringLiteral("test.wake"));
        executor.post([input, &ended] { readUntilFinished(input, &ended); });
        executor.post([input] { input->finish(); });
    }
    EXPECT_TRUE(ended);
}

namespace {

QCoro::Task<> runCapturingShared(SerialExecutor* executor, std::shared_ptr<int> shared, int* out)
{
    auto work = [shared] { return *shared; };
    *out = co_await executor->run(work);
}

QCoro::Task<> runOnMainCapturingShared(std::shared_ptr<int> shared, int* out)
{
    auto work = [shared] { return *shared; };
    *out = co_await MainThread::run(work);
}

} // namespace

// Named work handed to run() is released exactly once: no reference leaks or is lost.
TEST(SerialExecutor, WorkCapturesAreReleasedExactlyOnce)
{
    SerialExecutor executor(QStringLiteral("test.captures"));
    auto shared = std::make_shared<int>(7);
    int fromExecutor = 0;
    int fromMain = 0;
    {
        auto a = runCapturingShared(&executor, shared, &fromExecutor);
        auto b = runOnMainCapturingShared(shared, &fromMain);
        ASSERT_TRUE(spinUntil([&] { return fromExecutor == 7 && fromMain == 7; }));
    }
    EXPECT_EQ(shared.use_count(), 1);
}
