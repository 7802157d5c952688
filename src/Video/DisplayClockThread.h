// The display clock: a thread that ticks at the screen's refresh rate on an absolute grid of host time
// (so ticks do not drift), reporting for each tick the host time of the refresh that follows. Start and
// stop from any thread (also from the handler); the handler runs on the clock thread, which sleeps
// without ticking while stopped.
#pragma once

#include "Video/DisplayTickSource.h"

#include "Platform/Time/HostClock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tessaroy::video {

class DisplayClockThread final : public DisplayTickSource {
public:
    DisplayClockThread(const platform::HostClock& hostClock, double refreshRateHz);
    ~DisplayClockThread() override;

    // The primary screen's refresh rate, 60 when there is no screen or it reports none. Main thread.
    static double primaryScreenRefreshRate();

    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    void start() override;
    void stop() override;
    bool isRunning() const override;

    double refreshRateHz() const { return refreshRateHz_; }

private:
    void run();

    const platform::HostClock& hostClock_;
    const double refreshRateHz_;
    Handler handler_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
    bool quitting_ = false;
    std::thread thread_;
};

} // namespace tessaroy::video
