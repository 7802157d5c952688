#include "Platform/Runtime/MainThread.h"

#include "Platform/Runtime/CoroutineResumer.h"
#include "Platform/Runtime/GuardedWork.h"
#include "Platform/Runtime/QueuedPost.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace tessaroy::platform {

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
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (CoroutineResumer::hasQueuedResumes());
}

} // namespace tessaroy::platform
