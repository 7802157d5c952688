#include "Platform/Runtime/RunAfterPause.h"

#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/Sleep.h"
#include "Platform/Time/QtScheduler.h"

#include <QTimer>

namespace tessaroy::platform {

void runAfterPause(QObject* context, std::chrono::milliseconds pause, std::function<void()> work)
{
    // Timed from the end of what is queued, not from now: a pause that began before a long turn
    // would be over when that turn ends.
    MainThread::post(
        context, [context, pause, work = std::move(work)] { QTimer::singleShot(pause, context, work); });
}

QCoro::Task<bool> pauseAfterQueuedWork(std::chrono::milliseconds pause, CancellationToken token)
{
    if (token.isCancelled())
        co_return false;
    co_await MainThread::run([] {});
    co_return co_await sleepFor(QtScheduler::shared(), pause, token);
}

} // namespace tessaroy::platform
