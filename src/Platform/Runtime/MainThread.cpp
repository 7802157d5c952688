#include "Platform/Runtime/MainThread.h"

#include "Platform/Runtime/CoroutineResumer.h"
#include "Platform/Runtime/GuardedWork.h"
#include "Platform/Runtime/QueuedPost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <QPointer>
#include <QThread>
#include <chrono>

namespace tessaroy::platform {

namespace {

// How long the end of the program waits for work still to resume a coroutine of the main thread.
constexpr std::chrono::seconds expectedResumesLimit(10);

} // namespace

void MainThread::post(std::function<void()> work)
{
    auto* application = QCoreApplication::instance();
    if (!application) {
        qWarning("MainThread: no application object; work dropped");
        return;
    }
    postQueued(application, [work = std::move(work)] { runGuarded("MainThread", work); });
}

void MainThread::post(QObject* context, std::function<void()> work)
{
    post([guard = QPointer<QObject>(context), work = std::move(work)] {
        if (guard)
            work();
    });
}

bool MainThread::isCurrent()
{
    const auto* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void MainThread::runPostedWork()
{
    Q_ASSERT(isCurrent());
    // An executor may still be running work for a coroutine of this thread: its resume comes later,
    // and the coroutine, with all it holds, would otherwise never end.
    const QDeadlineTimer deadline(expectedResumesLimit);
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (CoroutineResumer::hasQueuedResumes())
            continue;
        if (!CoroutineResumer::hasExpectedResumes())
            return;
        if (deadline.hasExpired()) {
            qWarning("MainThread: work for a coroutine of the main thread did not end; it stays suspended");
            return;
        }
        QThread::usleep(200);
    }
}

} // namespace tessaroy::platform
