// The seek bookkeeping of one bus, which decides whether a periodic time report of the player is
// published: none while a seek runs, none for 0.2 s after it completes, none below the seek target
// (0.05 s margin) until it is reached, and, while playing, none more than 0.25 s behind the last
// accepted time (a stale report from before a seek). Times in seconds; `now` on the host clock. A value
// owned by the switcher; main thread only.
#pragma once

#include <optional>

namespace tessaroy::production {

class BusTimeFilter {
public:
    static constexpr double suppressionAfterSeekSeconds = 0.2;
    static constexpr double targetMarginSeconds = 0.05;
    static constexpr double backJumpLimitSeconds = 0.25;

    void beginSeek(double targetSeconds);
    void completeSeek(double nowSeconds);
    // A restart from the start that bypasses the seek (a loop): accepted at once, from 0.
    void restartFromZero();
    // True when the report is to be published; it then becomes the last accepted time.
    bool accept(double seconds, double nowSeconds, bool isPlaying);
    void reset() { *this = {}; }

    bool isSeeking() const { return isSeeking_; }
    std::optional<double> seekTarget() const { return seekTarget_; }
    double lastTime() const { return lastTime_; }
    double suppressUntil() const { return suppressUntil_; }

private:
    bool isSeeking_ = false;
    double lastTime_ = 0;
    std::optional<double> seekTarget_;
    double suppressUntil_ = 0;
};

} // namespace tessaroy::production
