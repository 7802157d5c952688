/*
 * Frees handed-over values on one worker thread: callers append shared pointers to a queue under a
 * mutex, and the loop pops them in order and drops each reference.
 */
#include "Platform/Runtime/ReleaseThread.h"

#include <pthread.h>

#include <utility>

namespace tessaroy::platform {

ReleaseThread& ReleaseThread::shared()
{
    static ReleaseThread thread;
    return thread;
}

ReleaseThread::ReleaseThread()
    : thread_([this] { run(); })
{
}

ReleaseThread::~ReleaseThread()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    woken_.notify_one();
    thread_.join();
}

void ReleaseThread::release(std::shared_ptr<void> held)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(held));
    }
    woken_.notify_one();
}

void ReleaseThread::run()
{
    pthread_setname_np(pthread_self(), "tessaroy.release");
    std::unique_lock lock(mutex_);
    for (;;) {
        woken_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Empty here means stopping_ ended the wait, so the thread returns only once the queue is
        // drained.
        if (queue_.empty())
            return;
        std::shared_ptr<void> next = std::move(queue_.front());
        queue_.pop_front();
        // A slow destructor then holds up no caller of release(), and one that itself calls
        // release() cannot deadlock.
        lock.unlock();
        next.reset();
        lock.lock();
    }
}

} // namespace tessaroy::platform
