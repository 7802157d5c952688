/*
 * Implements one-shot and repeating timers on single-shot QTimers that are armed again by hand.
 * Both schedule calls go through startTimer, which builds a shared control, starts it and gives it
 * to the TimerHandle; a timeout then reaches fire, which runs the callback and, for a repeating
 * timer, first moves the due time on and arms again. The due time is kept in host-clock
 * nanoseconds, so each arming works out what is left instead of counting whole intervals.
 */
#include "Platform/Time/QtScheduler.h"

#include "Platform/Time/SystemHostClock.h"

#include <QTimer>

namespace tessaroy::platform {

namespace {

class QtTimerControl final : public TimerHandle::Control,
                             public std::enable_shared_from_this<QtTimerControl> {
public:
    QtTimerControl(std::int64_t intervalNs, bool repeating, std::function<void()> callback)
        : callback_(std::move(callback))
        , intervalNs_(intervalNs)
        , repeating_(repeating)
    {
    }

    void start()
    {
        timer_ = std::make_unique<QTimer>();
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setSingleShot(true);
        // The connection holds a weak reference, so it does not keep the control alive.
        // weak_from_this works only once a shared_ptr owns the object, so this cannot move into
        // the constructor.
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->fire();
        });
        dueNs_ = now() + std::max<std::int64_t>(intervalNs_, 0);
        arm();
    }

    void cancel() override
    {
        active_ = false;
        // Qt copes with a timer deleted from its own timeout, which is where a callback cancels.
        timer_.reset();
    }

    bool isActive() const override { return active_; }

private:
    static std::int64_t now() { return SystemHostClock::shared().nowNanoseconds(); }

    void arm()
    {
        const auto remainingNs = std::max<std::int64_t>(dueNs_ - now(), 0);
        // Rounded up: a timer never fires before its due time.
        timer_->start(static_cast<int>((remainingNs + 999'999) / 1'000'000));
    }

    void fire()
    {
        // The callback may drop the last handle; this reference keeps the members valid until fire
        // returns.
        auto keepAlive = shared_from_this();
        if (repeating_) {
            const auto stepNs = std::max<std::int64_t>(intervalNs_, 1);
            const auto nowNs = now();
            dueNs_ += stepNs;
            // With a step of 10, a due time of 20 and now at 45, this adds (25 / 10 + 1) * 10 = 30
            // and lands on 50, the first grid point after now.
            if (dueNs_ <= nowNs)
                dueNs_ += ((nowNs - dueNs_) / stepNs + 1) * stepNs;
            // Armed before the callback, so a cancel inside it also stops the next tick.
            arm();
            callback_();
        } else {
            active_ = false;
            auto callback = std::move(callback_);
            callback();
        }
    }

    std::unique_ptr<QTimer> timer_;
    std::function<void()> callback_;
    std::int64_t intervalNs_;
    std::int64_t dueNs_ = 0;
    bool repeating_;
    bool active_ = true;
};

TimerHandle startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> callback)
{
    auto control = std::make_shared<QtTimerControl>(interval.count(), repeating, std::move(callback));
    control->start();
    return TimerHandle(std::move(control));
}

} // namespace

QtScheduler& QtScheduler::shared()
{
    static QtScheduler scheduler;
    return scheduler;
}

TimerHandle QtScheduler::scheduleOnce(std::chrono::nanoseconds delay, std::function<void()> callback)
{
    return startTimer(delay, false, std::move(callback));
}

TimerHandle QtScheduler::scheduleRepeating(std::chrono::nanoseconds interval, std::function<void()> callback)
{
    return startTimer(interval, true, std::move(callback));
}

} // namespace tessaroy::platform
