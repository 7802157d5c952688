// The thread that frees what releaseInBackground hands over, one value after another in the order
// given. A thread of its own rather than one of Qt's global pool: Qt's painting splits its fills over
// that pool and waits for them, and a long free there held a repaint up. Made on first use and kept
// for the life of the process; at exit it frees what is still queued, then stops. Any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace tessaroy::platform {

class ReleaseThread {
public:
    static ReleaseThread& shared();
    ~ReleaseThread();
    ReleaseThread(const ReleaseThread&) = delete;
    ReleaseThread& operator=(const ReleaseThread&) = delete;

    // Frees `held` on this thread, unless something else still shares it.
    void release(std::shared_ptr<void> held);

private:
    ReleaseThread();
    void run();

    std::mutex mutex_;
    std::condition_variable woken_;
    std::deque<std::shared_ptr<void>> queue_;
    bool stopping_ = false;
    // Last: started once the state above is whole.
    std::thread thread_;
};

} // namespace tessaroy::platform
