#include "Platform/Runtime/SerialExecutor.h"

#include "Platform/Runtime/CoroutineResumer.h"
#include "Platform/Runtime/GuardedWork.h"
#include "Platform/Runtime/QueuedPost.h"

namespace tessaroy::platform {

SerialExecutor::SerialExecutor(QString name)
    : name_(std::move(name))
    , logName_(name_.toUtf8())
    , context_(std::make_unique<QObject>())
{
    thread_.setObjectName(name_);
    context_->moveToThread(&thread_);
    thread_.start();
}

SerialExecutor::~SerialExecutor()
{
    Q_ASSERT(!isCurrent());
    {
        std::lock_guard lock(postMutex_);
        accepting_ = false;
        // Queued behind every accepted job, so those run before the loop ends.
        postQueued(context_.get(), [this] { quitOnceResumed(); });
    }
    thread_.wait();
#if defined(__SANITIZE_THREAD__)
    // wait() learns of the end through a lock the sanitizer cannot see.
    __tsan_acquire(this);
#endif
    // The thread has ended, so its object may go from here.
    context_.reset();
}

void SerialExecutor::post(std::function<void()> work)
{
    std::lock_guard lock(postMutex_);
    if (!accepting_) {
        qWarning("%s: work posted during shutdown dropped", qPrintable(name_));
        return;
    }
    postQueued(context_.get(), [work = std::move(work), this] { runGuarded(logName_.constData(), work); });
}

void SerialExecutor::quitOnceResumed()
{
    // The last jobs may have woken coroutines of this thread (a stream that was finished, say):
    // their resumes are queued behind this, and run before the loop ends, or they would never end.
    if (CoroutineResumer::hasQueuedResumes())
        postQueued(context_.get(), [this] { quitOnceResumed(); });
    else {
#if defined(__SANITIZE_THREAD__)
        // The last of our code on this thread: what it did happens before the wait() above returns.
        __tsan_release(this);
#endif
        thread_.quit();
    }
}

bool SerialExecutor::isCurrent() const
{
    return QThread::currentThread() == &thread_;
}

} // namespace tessaroy::platform
