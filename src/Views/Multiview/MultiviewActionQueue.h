// The multiview's switching actions in the order the operator gave them: each runs once the one before
// has finished, so a take from Return waits for a click whose camera is still being found. Owned by its
// drawer; an action still running when the drawer goes finishes, the ones behind it are dropped.
// Main thread only.
#pragma once

#include "Platform/Runtime/Task.h"

#include <QObject>

#include <deque>
#include <functional>

namespace tessaroy::views {

class MultiviewActionQueue final : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;

    explicit MultiviewActionQueue(QObject* parent = nullptr);

    void enqueue(Action action);
    // Nothing running and nothing waiting.
    bool isIdle() const { return !draining_ && pending_.empty(); }

private:
    QCoro::Task<void> drain();

    std::deque<Action> pending_;
    bool draining_ = false;
};

} // namespace tessaroy::views
