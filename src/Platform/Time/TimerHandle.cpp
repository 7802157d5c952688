#include "Platform/Time/TimerHandle.h"

#include <utility>

namespace tessaroy::platform {

TimerHandle::TimerHandle(std::shared_ptr<Control> control)
    : control_(std::move(control))
{
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept
{
    if (this != &other) {
        cancel();
        control_ = std::move(other.control_);
    }
    return *this;
}

TimerHandle::~TimerHandle()
{
    cancel();
}

void TimerHandle::cancel()
{
    // Released before cancelling, so a callback that drops this handle again finds it empty.
    if (auto control = std::exchange(control_, nullptr))
        control->cancel();
}

bool TimerHandle::isActive() const
{
    return control_ && control_->isActive();
}

} // namespace tessaroy::platform
