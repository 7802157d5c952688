// A display tick source for tests and screens we lack: ticks only when `tick` is called, on the caller's
// thread, and only while the hub has it started. Any thread.
#pragma once

#include "Video/DisplayTickSource.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tessaroy::video {

class ManualDisplayTickSource final : public DisplayTickSource {
public:
    void setHandler(Handler handler) override
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    void start() override
    {
        running_.store(true);
        startCount_.fetch_add(1);
    }
    void stop() override { running_.store(false); }
    bool isRunning() const override { return running_.load(); }

    // Delivers one refresh; false (and nothing delivered) while stopped.
    bool tick(std::uint64_t hostTime)
    {
        if (!running_.load())
            return false;
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        if (handler)
            handler(hostTime);
        return true;
    }
    int startCount() const { return startCount_.load(); }

private:
    std::mutex mutex_;
    Handler handler_;
    std::atomic<bool> running_ {false};
    std::atomic<int> startCount_ {0};
};

} // namespace tessaroy::video
