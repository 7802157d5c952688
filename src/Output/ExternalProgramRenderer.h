// The external output's pace while the program is a video or audio file: one drawn picture per 1/30 s
// at most, on a grid of its own, whatever the screen's rate (every second tick at 60 Hz, every fourth
// at 120 Hz). The output renderer makes it when the program becomes such a file and releases it when the
// program becomes anything else or the output closes.
// Made, started, stopped and released on the main thread; `passes` on the output's clock thread.
#pragma once

#include "Video/FrameRateGate.h"

#include <atomic>
#include <cstdint>

namespace tessaroy::output {

class ExternalProgramRenderer {
public:
    static constexpr double targetFramesPerSecond = 30;

    ExternalProgramRenderer();
    ~ExternalProgramRenderer();
    ExternalProgramRenderer(const ExternalProgramRenderer&) = delete;
    ExternalProgramRenderer& operator=(const ExternalProgramRenderer&) = delete;

    void start();
    void stop();
    bool isRunning() const { return isRunning_.load(); }

    // Whether the tick at this host time draws (and counts it): never while stopped.
    bool passes(std::uint64_t hostTimeNanoseconds);
    std::uint64_t frameCount() const { return frameCount_.load(); }

private:
    std::atomic<bool> isRunning_ {false};
    std::atomic<std::uint64_t> frameCount_ {0};
    // Clock thread only.
    video::FrameRateGate gate_;
};

} // namespace tessaroy::output
