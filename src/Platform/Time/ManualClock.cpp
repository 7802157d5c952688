/*
 * Keeps simulated time and a timer list in one State guarded by a mutex. Host time moves only in
 * advance(), which repeatedly picks the earliest due timer, sets the time to its due moment and
 * runs its callback with the mutex released. Wall time is derived from host time. Timer handles
 * refer to the State weakly, so they may outlive the clock.
 */
#include "Platform/Time/ManualClock.h"

#include <mutex>
#include <vector>

namespace tessaroy::platform {

struct ManualClock::State {
    struct Timer {
        std::uint64_t id;
        std::int64_t dueNs;
        std::int64_t intervalNs; // 0 for a one-shot timer
        // Shared so that advance() can keep the callable alive while it runs unlocked, even if its
        // timer is removed or the vector reallocates meanwhile.
        std::shared_ptr<std::function<void()>> callback;
    };

    mutable std::mutex mutex;
    std::int64_t nowNs = 0;
    // Wall time is wallBase plus the host time passed since wallBaseHostNs; the two are set
    // together.
    QDateTime wallBase;
    std::int64_t wallBaseHostNs = 0;
    std::uint64_t nextId = 1;
    std::vector<Timer> timers;

    // Earliest due timer at or before `limitNs`; ids grow with scheduling order, so they break ties.
    Timer* nextDue(std::int64_t limitNs)
    {
        Timer* best = nullptr;
        for (auto& timer : timers) {
            if (timer.dueNs > limitNs)
                continue;
            if (!best || timer.dueNs < best->dueNs || (timer.dueNs == best->dueNs && timer.id < best->id))
                best = &timer;
        }
        // Points into the vector, so it is good only until a timer is added or removed.
        return best;
    }

    // Like nextDue() and remove(), this expects the caller to hold the mutex.
    bool contains(std::uint64_t id) const
    {
        return std::any_of(timers.begin(), timers.end(), [id](const Timer& timer) { return timer.id == id; });
    }

    void remove(std::uint64_t id)
    {
        std::erase_if(timers, [id](const Timer& timer) { return timer.id == id; });
    }
};

class ManualClock::TimerControl final : public TimerHandle::Control {
public:
    TimerControl(std::weak_ptr<State> state, std::uint64_t id)
        : state_(std::move(state))
        , id_(id)
    {
    }

    // Does nothing once the timer has fired for good or the clock is gone. A callback that
    // advance() has already picked up still runs.
    void cancel() override
    {
        if (auto state = state_.lock()) {
            std::lock_guard lock(state->mutex);
            state->remove(id_);
        }
    }

    bool isActive() const override
    {
        auto state = state_.lock();
        if (!state)
            return false;
        std::lock_guard lock(state->mutex);
        return state->contains(id_);
    }

private:
    std::weak_ptr<State> state_;
    std::uint64_t id_;
};

ManualClock::ManualClock(std::int64_t startNanoseconds)
    : state_(std::make_shared<State>())
{
    state_->nowNs = startNanoseconds;
    state_->wallBaseHostNs = startNanoseconds;
    state_->wallBase = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

ManualClock::~ManualClock() = default;

std::int64_t ManualClock::nowNanoseconds() const
{
    std::lock_guard lock(state_->mutex);
    return state_->nowNs;
}

QDateTime ManualClock::now() const
{
    std::lock_guard lock(state_->mutex);
    // Whole milliseconds only: 1'999'999 ns after the base adds 1 ms.
    return state_->wallBase.addMSecs((state_->nowNs - state_->wallBaseHostNs) / 1'000'000);
}

TimerHandle ManualClock::scheduleOnce(std::chrono::nanoseconds delay, std::function<void()> callback)
{
    std::lock_guard lock(state_->mutex);
    const auto id = state_->nextId++;
    // A negative delay counts as zero. Even then the callback waits for advance(), where a step of
    // zero is enough to fire it.
    state_->timers.push_back({id, state_->nowNs + std::max<std::int64_t>(delay.count(), 0), 0,
        std::make_shared<std::function<void()>>(std::move(callback))});
    return TimerHandle(std::make_shared<TimerControl>(state_, id));
}

TimerHandle ManualClock::scheduleRepeating(std::chrono::nanoseconds interval, std::function<void()> callback)
{
    // An interval under 1 ns would fire forever within one advance().
    const auto intervalNs = std::max<std::int64_t>(interval.count(), 1);
    std::lock_guard lock(state_->mutex);
    const auto id = state_->nextId++;
    state_->timers.push_back({id, state_->nowNs + intervalNs, intervalNs,
        std::make_shared<std::function<void()>>(std::move(callback))});
    return TimerHandle(std::make_shared<TimerControl>(state_, id));
}

void ManualClock::advance(std::chrono::nanoseconds step)
{
    std::unique_lock lock(state_->mutex);
    const auto targetNs = state_->nowNs + std::max<std::int64_t>(step.count(), 0);
    // The list is searched afresh each turn because callbacks may change it. From 0, with a 10 ns
    // repeating timer scheduled before a 20 ns one-shot, a step of 25 ns fires the repeating one
    // at 10 and 20, then the one-shot at 20, and ends at 25 with the next firing due at 30.
    while (auto* timer = state_->nextDue(targetNs)) {
        state_->nowNs = std::max(state_->nowNs, timer->dueNs);
        auto callback = timer->callback;
        // Done before the callback runs, so a repeating timer can cancel itself from inside and a
        // one-shot already reads as inactive. The timer pointer must not be used after this.
        if (timer->intervalNs > 0)
            timer->dueNs += timer->intervalNs;
        else
            state_->remove(timer->id);
        // Unlocked, so the callback may read the clock and schedule or cancel timers.
        lock.unlock();
        (*callback)();
        lock.lock();
    }
    // A callback that advanced the clock itself (a slow step) may have taken it past the target.
    state_->nowNs = std::max(state_->nowNs, targetNs);
}

void ManualClock::setWallTime(const QDateTime& wallTime)
{
    std::lock_guard lock(state_->mutex);
    state_->wallBase = wallTime;
    state_->wallBaseHostNs = state_->nowNs;
}

std::size_t ManualClock::pendingTimerCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->timers.size();
}

} // namespace tessaroy::platform
