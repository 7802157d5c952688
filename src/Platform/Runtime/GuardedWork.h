// Runs posted work so that an exception it throws is logged with the queue's name and goes no
// further: an exception must not unwind through an event loop or into another thread.
#pragma once

#include <functional>

namespace tessaroy::platform {

void runGuarded(const char* queueName, const std::function<void()>& work);

} // namespace tessaroy::platform
