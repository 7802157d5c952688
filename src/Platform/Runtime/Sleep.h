// A sleep on an injected scheduler that a cancellation ends early, for timed loops (autosave,
// decision loops) that must stop at once when their task is cancelled.
#pragma once

#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Time/Scheduler.h"

#include <qcoro/qcorotask.h>

#include <chrono>

namespace tessaroy::platform {

// True when `duration` passed, false when `token` was cancelled before or during the sleep.
// The coroutine resumes on its own thread's event loop; `scheduler` must outlive the sleep, and
// with the real scheduler the timer runs on the calling thread.
QCoro::Task<bool> sleepFor(Scheduler& scheduler, std::chrono::nanoseconds duration, CancellationToken token);

} // namespace tessaroy::platform
