/*
 * Drives command queues, kernel dispatch and the worker pool through their public calls and checks
 * order, errors and thread use. Work is encoded into a buffer, runs after commit on the queue's
 * thread, and is visible to the test once waitUntilCompleted returns. Kernels are looked up by
 * name in a shared registry and may split their rows over the pool. The pool tests narrow the
 * calling thread's core mask, because the number of threads taking part depends on it.
 */
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/KernelRegistry.h"
#include "Platform/Gfx/WorkerPool.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using namespace tessaroy::platform;

namespace {

// Holds the calling thread to the first `count` of its cores while it lives.
class CallingThreadCores {
public:
    // The mask is walked from core 0 upwards, and a core counts towards `count` only if the thread
    // already had it. With cores 2, 5 and 7 and a count of 1, core 2 raises `seen` to 1 and stays,
    // while 5 and 7 are cleared. A first argument of 0 means the calling thread, so other threads
    // keep their masks.
    explicit CallingThreadCores(int count)
    {
        sched_getaffinity(0, sizeof(all_), &all_);
        cpu_set_t kept = all_;
        for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &kept) && ++seen > count)
                CPU_CLR(cpu, &kept);
        sched_setaffinity(0, sizeof(kept), &kept);
    }
    // This must run on the thread that built the object, since 0 again names whichever thread
    // calls.
    ~CallingThreadCores() { sched_setaffinity(0, sizeof(all_), &all_); }
    // A copy would put the old mask back when it died, while the first object was still meant to
    // hold the thread.
    CallingThreadCores(const CallingThreadCores&) = delete;
    CallingThreadCores& operator=(const CallingThreadCores&) = delete;

    // Counts the cores this thread may run on, which can be fewer than the machine has.
    static int available()
    {
        cpu_set_t cores;
        sched_getaffinity(0, sizeof(cores), &cores);
        return CPU_COUNT(&cores);
    }

private:
    // The mask as it was before narrowing, kept for the destructor.
    cpu_set_t all_;
};

} // namespace

TEST(CommandBuffer, RunsItemsInOrderAcrossBuffersThenHandlersBeforeWaitReturns)
{
    auto queue = Device::systemDefault()->makeCommandQueue();
    std::vector<int> order; // written only on the queue's thread until the last wait
    std::vector<SharedCommandBuffer> buffers;
    for (int b = 0; b < 4; ++b) {
        auto buffer = queue->makeCommandBuffer();
        // The value is worked out and captured while encoding, because `b` and `i` have moved on
        // by the time the item runs. Buffer 2, item 1 records 21.
        for (int i = 0; i < 3; ++i)
            buffer->encode([&order, value = b * 10 + i]() -> std::expected<void, GfxError> {
                order.push_back(value);
                return {};
            });
        buffer->addCompletedHandler([&order, b](const CommandBuffer& done) {
            EXPECT_EQ(done.status(), CommandBufferStatus::completed);
            order.push_back(100 + b);
        });
        buffers.push_back(buffer);
    }
    for (auto& buffer : buffers)
        ASSERT_TRUE(buffer->commit());
    // Waiting for the last buffer is enough: buffers of one queue finish in commit order, and a
    // wait returns only after the handlers. That also makes it sound to read `order` without a
    // lock.
    buffers.back()->waitUntilCompleted();
    EXPECT_EQ(order, (std::vector<int> {0, 1, 2, 100, 10, 11, 12, 101, 20, 21, 22, 102, 30, 31, 32, 103}));

    // A handler added after completion runs at once; a second commit is refused.
    bool late = false;
    buffers.front()->addCompletedHandler([&](const CommandBuffer&) { late = true; });
    EXPECT_TRUE(late);
    EXPECT_EQ(buffers.front()->commit().error(), GfxError::alreadyCommitted);
}

TEST(CommandBuffer, FirstFailureEndsTheBufferWithItsErrorAndStillCallsHandlers)
{
    auto device = Device::systemDefault();
    auto buffer = device->makeCommandQueue()->makeCommandBuffer();
    bool ranAfterFailure = false;
    buffer->encode(
        []() -> std::expected<void, GfxError> { return std::unexpected(GfxError::formatMismatch); });
    buffer->encode([&]() -> std::expected<void, GfxError> {
        ranAfterFailure = true;
        return {};
    });
    // Stays empty unless the handler runs, so the later comparison proves both the call and the
    // error it saw.
    std::optional<GfxError> seen;
    buffer->addCompletedHandler([&](const CommandBuffer& done) { seen = done.error(); });
    buffer->waitUntilCompleted(); // never committed: returns at once
    EXPECT_EQ(buffer->status(), CommandBufferStatus::notEnqueued);
    ASSERT_TRUE(buffer->commit());
    buffer->waitUntilCompleted();
    EXPECT_EQ(buffer->status(), CommandBufferStatus::error);
    EXPECT_EQ(seen, GfxError::formatMismatch);
    EXPECT_FALSE(ranAfterFailure);
}

TEST(CommandBuffer, KernelsAreFoundByNameAndMissingOnesAreAnError)
{
    auto device = Device::systemDefault();
    for (const char* name :
        {"nv12ToBGRA", "textured_vertex_scaled", "textured_fragment", "fragment_passthrough"})
        EXPECT_TRUE(device->makeComputePipeline(name)) << name;
    EXPECT_EQ(device->makeComputePipeline("chromaKeyKernelMissingHere").error(), GfxError::kernelNotFound);

    // A kernel registered later is found, and a dispatch of it runs with its arguments.
    KernelRegistry::shared().add(
        "testFillKernel", [](const KernelArguments& arguments) -> std::expected<void, GfxError> {
            std::uint8_t value = 0;
            Texture* target = arguments.texture(0);
            if (!target || !arguments.readBytes(value))
                return std::unexpected(GfxError::missingArgument);
            // Each band writes only its own rows, so the bands need no lock between them.
            parallelRows(target->height(), [&](int begin, int end) {
                for (int y = begin; y < end; ++y)
                    std::fill_n(target->mutableRow(y), target->width(), value);
            });
            return {};
        });
    auto pipeline = device->makeComputePipeline("testFillKernel");
    ASSERT_TRUE(pipeline);
    auto texture = device->makeTexture({33, 70, PixelFormat::r8Unorm, TextureUsage::shaderWrite, {}}).value();
    KernelArguments arguments;
    arguments.setTexture(texture, 0);
    arguments.setBytes(std::uint8_t(9));
    auto buffer = device->makeCommandQueue()->makeCommandBuffer();
    buffer->encode(*pipeline, arguments);
    // The earlier dispatch has already filled the texture, and this one returns before writing.
    // The buffer therefore ends in an error while every pixel still reads 9.
    buffer->encode(*pipeline, KernelArguments {}); // fails: no texture
    ASSERT_TRUE(buffer->commit());
    buffer->waitUntilCompleted();
    EXPECT_EQ(buffer->error(), GfxError::missingArgument);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_EQ(texture->row(y)[x], 9);
}

TEST(CommandBuffer, PendingWorkCompletesWhenTheQueueIsReleased)
{
    // Declared outside the inner block because handlers may still count after the local queue
    // handle is gone.
    std::atomic<int> completed = 0;
    std::vector<SharedCommandBuffer> buffers;
    {
        auto queue = Device::systemDefault()->makeCommandQueue();
        for (int i = 0; i < 5; ++i) {
            auto buffer = queue->makeCommandBuffer();
            buffer->encode([]() -> std::expected<void, GfxError> {
                std::this_thread::yield();
                return {};
            });
            // The last owner of the queue may be a handler on the queue's own thread.
            buffer->addCompletedHandler([&completed, queue](const CommandBuffer&) { ++completed; });
            ASSERT_TRUE(buffer->commit());
            buffers.push_back(buffer);
        }
    }
    // The handlers refer to `completed`, so each buffer must be finished before it is read or goes
    // out of scope.
    for (auto& buffer : buffers)
        buffer->waitUntilCompleted();
    EXPECT_EQ(completed.load(), 5);
}

TEST(WorkerPool, CoversEveryIndexOnceAndAllowsNestedCalls)
{
    std::vector<std::atomic<int>> hits(1001);
    parallelRows(
        1001,
        [&](int begin, int end) {
            // Pieces start on multiples of the step given as the last argument, here 2. As 1001 is
            // odd, the final piece ends on an odd index.
            EXPECT_EQ(begin % 2, 0);
            for (int i = begin; i < end; ++i) {
                // A kernel running on a worker may split its own work again.
                std::atomic<int> inner = 0;
                // The inner call has to finish even when the other workers are busy with the outer
                // range, so it cannot depend on one being free. The piece lengths must add up to
                // 8.
                WorkerPool::shared().parallelFor(8, 1, [&](int b, int e) { inner += e - b; });
                EXPECT_EQ(inner.load(), 8);
                ++hits[std::size_t(i)];
            }
        },
        2);
    // A count of 0 would be a gap between pieces and 2 an overlap.
    for (auto& hit : hits)
        ASSERT_EQ(hit.load(), 1);
}

TEST(WorkerPool, CallerHeldToOneCoreRunsTheWholeRangeItself)
{
    // The pool is made before the thread is narrowed. On Linux a new thread inherits its creator's
    // mask, so workers started by the constructor do not get the one-core mask.
    WorkerPool pool(3);
    const CallingThreadCores oneCore(1);
    std::mutex mutex;
    std::vector<std::pair<int, int>> pieces;
    std::set<std::thread::id> threads;
    pool.parallelFor(100, 1, [&](int begin, int end) {
        std::lock_guard lock(mutex);
        pieces.emplace_back(begin, end);
        threads.insert(std::this_thread::get_id());
    });
    // Although the grain of 1 would allow a hundred pieces, the caller takes the range in a single
    // call.
    EXPECT_EQ(pieces, (std::vector<std::pair<int, int>> {{0, 100}}));
    EXPECT_EQ(threads, (std::set<std::thread::id> {std::this_thread::get_id()}));
}

TEST(WorkerPool, AJobThatOutlastsTheCallersTurnAloneBringsInWorkers)
{
    if (CallingThreadCores::available() < 2)
        GTEST_SKIP() << "needs two cores";
    WorkerPool pool(3);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> covered = 0;
    // Far longer than the caller's turn alone, so workers are woken for the rest.
    const auto chunkTime = WorkerPool::soloTime;
    pool.parallelFor(16, 1, [&](int begin, int end) {
        {
            // The lock covers only the set. Holding it through the sleep would make the chunks run
            // one after another.
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        covered += end - begin;
        std::this_thread::sleep_for(chunkTime);
    });
    EXPECT_EQ(covered.load(), 16);
    EXPECT_GT(threads.size(), 1u);
}

TEST(WorkerPool, NoMoreThreadsTakePartThanTheCallerHasCores)
{
    if (CallingThreadCores::available() < 2)
        GTEST_SKIP() << "needs two cores";
    WorkerPool pool(3);
    const CallingThreadCores twoCores(2);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> covered = 0;
    pool.parallelFor(64, 1, [&](int begin, int end) {
        {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        covered += end - begin;
        // Long enough that every woken worker would get its turn at a chunk.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    EXPECT_EQ(covered.load(), 64);
    // The caller is in the set too, so with two cores at most one worker may join.
    EXPECT_LE(threads.size(), 2u);
}
