// Holds display-driven pulls to the content's frame rate (or the target rate when lower). Due times
// follow the content's grid, so the average rate matches it exactly; a tick within half a display tick
// before a due time passes, since ticks and frames live on different grids (29.97 fps on a 60 Hz display
// passes every second tick, not every third). After a stall the grid restarts at the next tick.
// The grid is kept in step with the pictures themselves: a tick that passed but found its picture not
// due yet lets the following ticks try again until it comes, and once a picture is taken the next due
// time is when the next one becomes due, so every frame of a file at or below the display's rate gets a
// tick (24 fps on 60 Hz in the 3:2 pattern, 50 fps with one repeat in five).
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
    // The tick that passed found no new picture although the content's clock runs: the following ticks
    // pass until one does (or the next due time comes).
    void retrySoon() { retrying_ = true; }
    // The tick that passed took a picture; the next one becomes due at `nextPictureHostNanoseconds`.
    // When the target rate caps the pulls, the cap's grid stays as it is.
    void pictureTaken(std::uint64_t nextPictureHostNanoseconds);
    double tickPeriodSeconds() const { return tickPeriodSeconds_; }

private:
    double intervalSeconds() const;

    double contentFPS_ = 30;
    double targetFPS_ = 60;
    double nextDueSeconds_ = 0;
    double tickPeriodSeconds_ = 1.0 / 60.0;
    std::uint64_t lastTickHostTime_ = 0;
    bool retrying_ = false;
};

} // namespace tessaroy::video
