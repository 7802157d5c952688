// Holds the newest immutable snapshot of something the main thread edits: the owner stores a new one
// after each edit, readers on any thread take the current one and keep it as long as they need it. The
// short lock covers only the pointer copy, never the work done with the snapshot. Thread-safe.
#pragma once

#include <memory>
#include <mutex>

namespace tessaroy::effects {

template<class T>
class SnapshotSlot {
public:
    explicit SnapshotSlot(std::shared_ptr<const T> initial)
        : current_(std::move(initial))
    {
    }

    std::shared_ptr<const T> load() const
    {
        std::lock_guard lock(mutex_);
        return current_;
    }

    void store(std::shared_ptr<const T> next)
    {
        std::lock_guard lock(mutex_);
        // The old snapshot is released after the lock, by whoever holds it last.
        current_.swap(next);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const T> current_;
};

} // namespace tessaroy::effects
