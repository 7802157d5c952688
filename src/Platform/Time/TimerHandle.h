// Ownership of one scheduled timer: the timer lives as long as its handle and stops when the handle
// is cancelled, reset or destroyed. Move-only. Touch it on the thread that scheduled the timer.
#pragma once

#include <memory>

namespace tessaroy::platform {

class TimerHandle {
public:
    // What a scheduler implements to let the handle stop its timer.
    class Control {
    public:
        virtual ~Control() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<Control> control);
    TimerHandle(TimerHandle&& other) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle();

    void cancel();
    // False once cancelled, and for a one-shot timer once it has fired.
    bool isActive() const;

private:
    std::shared_ptr<Control> control_;
};

} // namespace tessaroy::platform
