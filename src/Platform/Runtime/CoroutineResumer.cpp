#include "Platform/Runtime/CoroutineResumer.h"

#include "Platform/Runtime/QueuedPost.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace tessaroy::platform {

// The receiver of one thread's resumes, and how many are queued; it lives as long as the thread and
// every resumer made there: a coroutine still suspended when its thread ended (an executor gone
// while a reply was on its way) is resumed into a receiver that no longer runs, not into freed
// memory. The count of expected resumes outlives it: work on another thread lets go of its
// expectation after it queued the resume, by when the thread may have run that resume and ended.
struct CoroutineResumer::ThreadContext {
    QObject receiver;
    std::atomic<int> queued = 0;
    std::shared_ptr<std::atomic<int>> expected = std::make_shared<std::atomic<int>>(0);
};

namespace {

const std::shared_ptr<CoroutineResumer::ThreadContext>& contextOfCurrentThread()
{
    thread_local const std::shared_ptr<CoroutineResumer::ThreadContext> context
        = std::make_shared<CoroutineResumer::ThreadContext>();
    return context;
}

} // namespace

CoroutineResumer::CoroutineResumer()
    : threadContext_(contextOfCurrentThread())
{
}

void CoroutineResumer::resume(std::coroutine_handle<> handle) const
{
    // Kept alive by this resumer, which lives in the suspended frame until the resume runs.
    ThreadContext* context = threadContext_.get();
    ++context->queued;
    postQueued(&context->receiver, [context, handle] {
        --context->queued;
        handle.resume();
    });
}

bool CoroutineResumer::hasQueuedResumes()
{
    return contextOfCurrentThread()->queued > 0;
}

std::shared_ptr<void> CoroutineResumer::expectResume()
{
    std::shared_ptr<std::atomic<int>> expected = contextOfCurrentThread()->expected;
    ++*expected;
    std::atomic<int>* count = expected.get();
    return {count, [expected = std::move(expected)](std::atomic<int>*) { --*expected; }};
}

bool CoroutineResumer::hasExpectedResumes()
{
    return *contextOfCurrentThread()->expected > 0;
}

} // namespace tessaroy::platform
