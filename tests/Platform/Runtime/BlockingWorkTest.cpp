/*
 * Awaits work that runs on a pool thread and checks that its result, or the exception it throws,
 * comes back to the main thread. The coroutine gathers its findings in a PoolOutcome, which the
 * test reads once the task is ready.
 */
#include "Platform/Runtime/BlockingWork.h"

#include "Platform/Runtime/MainThread.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QThread>

#include <stdexcept>
#include <string>
#include <vector>

using tessaroy::platform::MainThread;
using tessaroy::platform::BlockingWork;
using tessaroy::test::spinUntil;

namespace {

struct PoolOutcome {
    std::vector<int> values;
    bool workOffMain = true;
    bool resumedOnMain = false;
    std::string caught;
};

// Each value is written on a pool thread and read here: the sanitizer build checks that the
// resume is ordered after the work.
QCoro::Task<> runOnPool(PoolOutcome* out)
{
    for (int i = 0; i < 20; ++i) {
        out->values.push_back(co_await BlockingWork::run([out, i] {
            // Starts true and is only ever combined with &&, so a single run on the main thread
            // leaves it false for good.
            out->workOffMain = out->workOffMain && !MainThread::isCurrent();
            return i * i;
        }));
    }
    try {
        co_await BlockingWork::run([] { throw std::runtime_error("pool work failed"); });
    } catch (const std::runtime_error& error) {
        out->caught = error.what();
    }
    // Recorded after the failed call, so it shows that the coroutine is back on the main thread
    // after an exception as well.
    out->resumedOnMain = MainThread::isCurrent();
}

} // namespace

TEST(BlockingWork, WorkRunsOffTheAwaitingThreadWhichResumesWithItsResultOrError)
{
    PoolOutcome outcome;
    auto task = runOnPool(&outcome);
    // Resuming needs the main event loop, so the test spins it; blocking here would keep the
    // coroutine from finishing.
    ASSERT_TRUE(spinUntil([&] { return task.isReady(); }));
    ASSERT_EQ(outcome.values.size(), 20u);
    EXPECT_EQ(outcome.values[7], 49);
    EXPECT_TRUE(outcome.workOffMain);
    EXPECT_EQ(outcome.caught, "pool work failed");
    EXPECT_TRUE(outcome.resumedOnMain);
}
