/*
 * Calls a handler once per refresh period from a thread of its own, passing the host time one
 * period after the tick. start and stop only flip flags under the mutex and wake the thread, which
 * run keeps in an outer loop while idle and an inner one while ticking. The thread is made at the
 * first start and joined in the destructor.
 */
#include "Video/DisplayClockThread.h"

#include "Platform/Runtime/RealTimeThreadPriority.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <chrono>

#include <cmath>
#include <pthread.h>

namespace tessaroy::video {

DisplayClockThread::DisplayClockThread(const platform::HostClock& hostClock, double refreshRateHz)
    : hostClock_(hostClock)
    , refreshRateHz_(std::isfinite(refreshRateHz) && refreshRateHz >= 1 ? refreshRateHz : 60.0)
{
}

DisplayClockThread::~DisplayClockThread()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        running_ = false;
    }
    // Wakes the thread from either wait; a handler already running finishes before the join
    // returns, so the object must not be destroyed from its own handler.
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

double DisplayClockThread::primaryScreenRefreshRate()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Screens belong to the GUI thread, so a call from elsewhere gets 60 without touching them.
    if (!application || QThread::currentThread() != application->thread())
        return 60.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen ? screen->refreshRate() : 0.0;
    return std::isfinite(rate) && rate >= 1 ? rate : 60.0;
}

void DisplayClockThread::setHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void DisplayClockThread::start()
{
    {
        std::lock_guard lock(mutex_);
        if (running_ || quitting_)
            return;
        running_ = true;
        // Made once; while stopped it sleeps without ticking.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
            // Linux allows thread names of at most 15 characters, which this one fills.
            pthread_setname_np(thread_.native_handle(), "displaylink.hub");
        }
    }
    wake_.notify_all();
}

void DisplayClockThread::stop()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    wake_.notify_all();
}

bool DisplayClockThread::isRunning() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

void DisplayClockThread::run()
{
    platform::raiseRealTimeThreadPriority();
    const auto periodNanoseconds = std::int64_t(1e9 / refreshRateHz_);
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        wake_.wait(lock, [&] { return running_ || quitting_; });
        // The grid starts afresh on leaving the idle wait, with the first tick one period later.
        std::int64_t next = hostClock_.nowNanoseconds() + periodNanoseconds;
        while (running_ && !quitting_) {
            const std::int64_t wait = next - hostClock_.nowNanoseconds();
            if (wait > 0) {
                // The wait releases the mutex and may end early through stop or a spurious
                // wake-up, so the flags and the remaining time are checked again before any tick.
                wake_.wait_for(lock, std::chrono::nanoseconds(wait));
                continue;
            }
            const std::int64_t now = hostClock_.nowNanoseconds();
            // A late wake-up (a busy machine) skips the missed refreshes instead of bursting them.
            while (next + periodNanoseconds <= now)
                next += periodNanoseconds;
            const auto presentation = std::uint64_t(next + periodNanoseconds);
            next += periodNanoseconds;
            // Copied so that it can be called without the mutex, which lets it call stop or
            // isRunning.
            const Handler handler = handler_;
            lock.unlock();
            if (handler)
                handler(presentation);
            lock.lock();
        }
    }
}

} // namespace tessaroy::video
