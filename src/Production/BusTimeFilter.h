// The seek bookkeeping of one bus, which decides whether a periodic time report of the player is
// published: none while a seek runs, none for 0.2 s after it completes, and, until the player is seen
// at the requested position, none below it (0.05 s margin) and none further beyond it than the player
// can have played since the request (a report from before the request, which a player gives until it
// has applied the seek); while playing, none more than 0.25 s behind the last accepted time (a stale
// report). Times in seconds; `now` on the host clock. A value owned by the bus pipeline; main thread
// only.
#pragma once

#include <optional>

namespace tessaroy::production {

class BusTimeFilter {
public:
    static constexpr double suppressionAfterSeekSeconds = 0.2;
    static constexpr double targetMarginSeconds = 0.05;
    static constexpr double backJumpLimitSeconds = 0.25;
    // Beyond what the player can have played since the request: scheduling slack.
    static constexpr double aheadMarginSeconds = 0.25;

    // `rate` is the bus rate the player plays at after the seek.
    void beginSeek(double targetSeconds, double nowSeconds, double rate = 1.0);
    void completeSeek(double nowSeconds);
    // A restart from the start that bypasses the seek bookkeeping (a loop, a rewind): accepted at
    // once from 0, while reports from before it are not.
    void restartFromZero(double nowSeconds, double rate = 1.0);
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
    double requestedAt_ = 0;
    double rate_ = 1;
    double suppressUntil_ = 0;
};

} // namespace tessaroy::production
