// Holds display-driven pulls to the content's frame rate (or the target rate when lower). Due times
// follow the content's grid, so the average rate matches it exactly; a tick within half a display tick
// before a due time passes, since ticks and frames live on different grids (29.97 fps on a 60 Hz display
// passes every second tick, not every third). After a stall the grid restarts at the next tick.
// Used by one thread.
#pragma once

#include <cstdint>

namespace tessaroy::video {

class FrameRateGate {
public:
    void setContentFPS(double fps) { contentFPS_ = fps; }
    void setTargetFPS(double fps) { targetFPS_ = fps; }
    // The tick period is learnt from the ticks themselves (1/60 s until two have come).
    bool pass(std::uint64_t hostTimeNanoseconds);
    double tickPeriodSeconds() const { return tickPeriodSeconds_; }

private:
    double contentFPS_ = 30;
    double targetFPS_ = 60;
    double nextDueSeconds_ = 0;
    double tickPeriodSeconds_ = 1.0 / 60.0;
    std::uint64_t lastTickHostTime_ = 0;
};

} // namespace tessaroy::video
