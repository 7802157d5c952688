/*
 * Runs asynchronous actions one at a time in a single `drain` loop, which `enqueue` starts only
 * when none is running.
 */
#include "Views/Multiview/MultiviewActionQueue.h"

#include <QPointer>

namespace tessaroy::views {

MultiviewActionQueue::MultiviewActionQueue(QObject* parent)
    : QObject(parent)
{
}

void MultiviewActionQueue::enqueue(Action action)
{
    pending_.push_back(std::move(action));
    if (draining_)
        return;
    draining_ = true;
    QCoro::connect(drain(), this, [] {});
}

QCoro::Task<void> MultiviewActionQueue::drain()
{
    QPointer<MultiviewActionQueue> self(this);
    while (self && !pending_.empty()) {
        // Moved into a local because the closure must outlive the task it returns, even when the
        // queue is destroyed during the wait.
        Action action = std::move(pending_.front());
        pending_.pop_front();
        co_await action();
    }
    if (self)
        draining_ = false;
}

} // namespace tessaroy::views
