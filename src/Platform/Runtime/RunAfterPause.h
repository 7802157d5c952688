// Work for a later turn of the main loop with a pause before it in which the loop waits for input:
// the pieces of a large change on screen (a window made, then drawn, then the one it replaced
// deleted) each get a turn of their own, and the window answers between them. Main thread only.
#pragma once

#include "Platform/Runtime/CancellationToken.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

class QObject;

namespace tessaroy::platform {

// Runs `work` once the work queued to the main thread now has run and `pause` has passed after
// it; dropped if `context` goes first.
void runAfterPause(QObject* context, std::chrono::milliseconds pause, std::function<void()> work);

// The same for a coroutine of the main thread: resumes it once the work queued now has run and
// `pause` has passed after it. False when `token` was cancelled first (then at once).
QCoro::Task<bool> pauseAfterQueuedWork(std::chrono::milliseconds pause, CancellationToken token);

} // namespace tessaroy::platform
