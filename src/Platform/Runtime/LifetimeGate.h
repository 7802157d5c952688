// Lets work that may outlive its owner (a coroutine suspended across the owner's end, a job on the
// pool) know whether the owner still exists, and keeps the owner from ending while such work is
// inside it. The owner and its work share the gate; close() is the owner's last word, in its
// destructor. Safe from any thread.
#pragma once

#include <condition_variable>
#include <mutex>

namespace tessaroy::platform {

class LifetimeGate {
public:
    // False once closed; on true the owner stays until leave().
    bool enter();
    void leave();
    // Waits for the work inside to leave; from then on enter() refuses.
    void close();
    bool isClosed() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable left_;
    int inside_ = 0;
    bool closed_ = false;
};

} // namespace tessaroy::platform
