/*
 * Hands out a timeline's due times one at a time, waiting on the host clock for the next. The
 * waiting is done by a thread of its own or, when a stepper is given, by a chain of one-shot
 * steps; both take a due through handOutDue and pass it to serve. start, stop and the destructor
 * change the shared state under mutex_, then notify changed_ to wake the thread.
 */
#include "Production/ProgramClock.h"

#include "Platform/Runtime/RealTimeThreadPriority.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

namespace tessaroy::production {

ProgramClock::ProgramClock(QString name, const platform::HostClock& hostClock, platform::Scheduler* stepper,
    DueHandler tick, DueHandler missed)
    : name_(std::move(name))
    , hostClock_(hostClock)
    , stepper_(stepper)
    , tick_(std::move(tick))
    , missed_(std::move(missed))
{
    if (stepper_)
        return;
    thread_ = std::thread([this] { runThread(); });
    // The kernel keeps 15 characters of a thread's name.
    pthread_setname_np(thread_.native_handle(), name_.left(15).toLatin1().constData());
}

ProgramClock::~ProgramClock()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        step_.cancel();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ProgramClock::start(double framesPerSecond)
{
    // Written as a negation so that NaN stops the clock too, like zero and negative rates.
    if (!(framesPerSecond > 0)) {
        stop();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A running clock changes rate on its existing timeline. A restart builds a new one from
        // the current time, but at least 1 ns after the last due handed out.
        if (timeline_ && running_)
            timeline_->changeRate(framesPerSecond);
        else
            timeline_.emplace(
                std::max(hostClock_.nowNanoseconds(), lastDueNanoseconds_ + 1), framesPerSecond);
        running_ = true;
        ++generation_;
        if (stepper_) {
            step_.cancel();
            armStep();
        }
    }
    changed_.notify_all();
}

void ProgramClock::stop()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        ++generation_;
        step_.cancel();
    }
    changed_.notify_all();
}

bool ProgramClock::isRunning() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

std::int64_t ProgramClock::frameDurationNanoseconds() const
{
    std::lock_guard lock(mutex_);
    return timeline_ ? timeline_->frameDurationNanoseconds() : 0;
}

// The caller holds mutex_. Taking a due also advances the timeline, so tick_ and missed_ never get
// the same one.
std::optional<ProgramClock::Due> ProgramClock::handOutDue()
{
    if (!running_ || quitting_ || !timeline_)
        return std::nullopt;
    const Due due {timeline_->nextDueNanoseconds(), timeline_->frameDurationNanoseconds()};
    timeline_->advance();
    lastDueNanoseconds_ = due.dueNanoseconds;
    return due;
}

void ProgramClock::runThread()
{
    // Late ticks are repeats on air and in every recording: the clock must win against busy cores.
    platform::raiseRealTimeThreadPriority();
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        if (!running_) {
            changed_.wait(lock, [this] { return quitting_ || running_; });
            continue;
        }
        // Slept in steps of what remains on the host clock, which need not be the steady clock.
        const std::int64_t remaining = timeline_->nextDueNanoseconds() - hostClock_.nowNanoseconds();
        if (remaining > 0) {
            // start and stop raise the generation, which ends this sleep early; otherwise a new
            // rate would wait for the old due time.
            const std::uint64_t generation = generation_;
            changed_.wait_for(lock, std::chrono::nanoseconds(remaining),
                [&] { return quitting_ || generation_ != generation; });
            continue;
        }
        const std::optional<Due> handedOut = handOutDue();
        lock.unlock();
        if (handedOut)
            serve(*handedOut);
        lock.lock();
    }
}

void ProgramClock::armStep()
{
    const std::int64_t delay
        = std::max<std::int64_t>(timeline_->nextDueNanoseconds() - hostClock_.nowNanoseconds(), 0);
    step_ = stepper_->scheduleOnce(std::chrono::nanoseconds(delay), [this] {
        std::optional<Due> due;
        {
            std::lock_guard lock(mutex_);
            due = handOutDue();
        }
        if (!due)
            return;
        serve(*due);
        // Armed again after serve has used up the passed dues; a stop meanwhile ends the chain
        // here.
        std::lock_guard lock(mutex_);
        if (running_ && !quitting_)
            armStep();
    });
}

// Called without mutex_, so the handlers may call start or stop. Dues that pass during the tick go
// to missed_: at 50 frames per second, a tick due at 100 ms that returns at 145 ms leaves 120 and
// 140 as missed, and 160 is waited for.
void ProgramClock::serve(Due due)
{
    tick_(due);
    for (;;) {
        std::optional<Due> passed;
        {
            std::lock_guard lock(mutex_);
            if (!timeline_ || timeline_->nextDueNanoseconds() > hostClock_.nowNanoseconds())
                return;
            passed = handOutDue();
        }
        if (!passed)
            return;
        missed_(*passed);
    }
}

} // namespace tessaroy::production
