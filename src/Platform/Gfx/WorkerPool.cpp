#include "Platform/Gfx/WorkerPool.h"

#include "Platform/Runtime/RealTimeThreadPriority.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include <pthread.h>
#include <sched.h>

namespace tessaroy::platform {

namespace {

// The cores the calling thread may run on; `unknown` when its affinity cannot be read.
int coresOfCallingThread(int unknown)
{
    cpu_set_t cores;
    return sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : unknown;
}

} // namespace

struct WorkerPool::Job {
    const std::function<void(int, int)>* body = nullptr;
    int count = 0;
    int chunkItems = 0;
    int chunkCount = 0;
    std::atomic<int> nextChunk {0};
    std::atomic<int> chunksLeft {0};
    std::mutex doneMutex;
    std::condition_variable done;

    // Runs chunks until none is left to claim, or until `until` has passed between two of them.
    void runChunks(std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max())
    {
        for (;;) {
            if (std::chrono::steady_clock::now() >= until)
                return;
            const int chunk = nextChunk.fetch_add(1, std::memory_order_relaxed);
            if (chunk >= chunkCount)
                return;
            const int begin = chunk * chunkItems;
            (*body)(begin, std::min(count, begin + chunkItems));
            if (chunksLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard lock(doneMutex);
                done.notify_all();
            }
        }
    }
};

WorkerPool::WorkerPool(int threadCount)
{
    for (int i = 0; i < threadCount; ++i) {
        threads_.emplace_back([this] { workerLoop(); });
        // Else they carry the name of the thread that first needed the pool.
        pthread_setname_np(threads_.back().native_handle(), "gfx.worker");
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

WorkerPool& WorkerPool::shared()
{
    static WorkerPool pool(std::max(1, int(std::thread::hardware_concurrency()) - 1));
    return pool;
}

void WorkerPool::workerLoop()
{
    raiseRealTimeThreadPriority();
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->runChunks();
    }
}

void WorkerPool::parallelFor(int count, int granule, const std::function<void(int, int)>& body)
{
    if (count <= 0)
        return;
    granule = std::max(1, granule);
    const int granules = (count + granule - 1) / granule;
    // Helpers beyond the caller's other cores would only take turns with it on the same cores.
    const int usableHelpers = std::min(threadCount(), coresOfCallingThread(threadCount() + 1) - 1);
    // A few chunks per thread evens out uneven rows without much claiming traffic.
    const int wantedChunks = std::min(granules, (usableHelpers + 1) * 4);
    if (wantedChunks <= 1 || usableHelpers <= 0) {
        body(0, count);
        return;
    }
    auto job = std::make_shared<Job>();
    job->body = &body;
    job->count = count;
    job->chunkItems = (granules + wantedChunks - 1) / wantedChunks * granule;
    job->chunkCount = (count + job->chunkItems - 1) / job->chunkItems;
    job->chunksLeft.store(job->chunkCount, std::memory_order_relaxed);
    // Waking a worker costs more than a short job gains from it, so the caller starts alone. Helpers
    // join only for what is left after that, each for about as long again.
    const auto start = std::chrono::steady_clock::now();
    job->runChunks(start + soloTime);
    const int claimed = std::min(job->nextChunk.load(std::memory_order_relaxed), job->chunkCount);
    const int unclaimed = job->chunkCount - claimed;
    if (unclaimed > 0) {
        const double secondsPerChunk
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            / std::max(claimed, 1);
        const double secondsLeft = secondsPerChunk * unclaimed;
        const int worthWaking
            = int(std::ceil(secondsLeft / std::chrono::duration<double>(soloTime).count())) - 1;
        wakeHelpers(job, std::min({usableHelpers, unclaimed - 1, worthWaking}));
        job->runChunks();
    }
    std::unique_lock lock(job->doneMutex);
    job->done.wait(lock, [&] { return job->chunksLeft.load(std::memory_order_acquire) == 0; });
}

void WorkerPool::wakeHelpers(const std::shared_ptr<Job>& job, int helpers)
{
    if (helpers <= 0)
        return;
    {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < helpers; ++i)
            queue_.push_back(job);
    }
    // One wake-up per queued helper: a worker woken for nothing costs as much as one that helps.
    for (int i = 0; i < helpers; ++i)
        wake_.notify_one();
}

void parallelRows(int height, const std::function<void(int, int)>& body, int rowGranule)
{
    WorkerPool::shared().parallelFor(height, rowGranule, body);
}

} // namespace tessaroy::platform
