// Interleaved stereo float frames on their way from one thread that writes them at its own pace to
// another that reads them at its own: a player's paced output on one side, a mixer on the other.
// Bounded both ways: the writer drops the oldest frames past the capacity (nobody reads), and a
// read skips the oldest frames past the slack it allows, so a late first read or a burst never makes
// the delay grow for good. Given a cushion, the reader starts, and starts again after a read that ran
// dry, only once the cushion waits beyond what it asks for: the two paces' jitter then never leaves a
// read short, where each short read would put silence into the sound and move all that follows later.
// A short lock on each side; neither is a real-time device thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <span>

namespace tessaroy::platform {

class AudioFrameFifo {
public:
    static constexpr int channelCount = 2;

    // Frames, not samples. `slackFrames` is what may still wait after a read; it should exceed the
    // cushion by a write's frames.
    AudioFrameFifo(std::size_t capacityFrames, std::size_t slackFrames, std::size_t cushionFrames = 0);

    void write(std::span<const float> interleaved);
    // Fills `interleaved` from the oldest frames; what the fifo lacks, or everything while it fills up
    // again, stays silent. Returns the frames read.
    std::size_t read(std::span<float> interleaved);
    std::size_t bufferedFrames() const;

private:
    const std::size_t capacitySamples_;
    const std::size_t slackSamples_;
    const std::size_t cushionSamples_;
    mutable std::mutex mutex_;
    std::deque<float> samples_;
    bool filling_ = true;
};

} // namespace tessaroy::platform
