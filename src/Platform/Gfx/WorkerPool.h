// The threads that run kernels: one shared pool sized to the machine. `parallelFor` splits a range into
// chunks, runs them on the workers and on the calling thread, and returns when all are done. The caller
// always takes part, so a kernel running on a worker may itself call `parallelFor` without deadlock.
// No more workers join in than the caller has other cores to run on: a thread held to one core does the
// whole range itself. Workers join only a job that outlasts `soloTime` on the caller, and only as many as
// the rest of it keeps busy for about that long each: a short job costs no wake-ups at all.
// Thread-safe; the functions given must not throw.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaroy::platform {

class WorkerPool {
public:
    // A job shorter than this finishes alone in good time; a longer one gets helpers that each have as
    // much to do, which is worth their wake-ups, and still ends within a few of these.
    static constexpr std::chrono::microseconds soloTime {1000};

    // `threadCount` workers besides the callers; 0 runs everything on the calling thread.
    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One worker per core but one (the caller is the last).
    static WorkerPool& shared();

    int threadCount() const { return int(threads_.size()); }

    // Calls `body(begin, end)` over [0, count) in chunks of a multiple of `granule` items.
    void parallelFor(int count, int granule, const std::function<void(int, int)>& body);

private:
    struct Job;
    void workerLoop();
    void wakeHelpers(const std::shared_ptr<Job>& job, int helpers);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Rows of a picture in parallel on the shared pool: `body(rowBegin, rowEnd)`. Chunk borders fall on multiples
// of `rowGranule` (2 keeps 4:2:0 chroma rows whole).
void parallelRows(int height, const std::function<void(int, int)>& body, int rowGranule = 1);

} // namespace tessaroy::platform
