// Cuts a source's stream of 48 kHz stereo frames, arriving in buffers of any length, into the engine's
// 1024-frame blocks, carrying the remainder over to the next buffer so that every frame reaches a
// block, and stamps each block with the host time of its first frame. The times follow the frame
// count from the source's first stamp, so small jitter in the stamps does not reach the blocks; a
// stamp further off than `resyncToleranceNanoseconds` (a gap, a restarted source) starts the count
// again from it. One per source processing loop; touched only on the engine's executor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessaroy::audio {

class AudioBlockAssembler {
public:
    static constexpr std::int64_t resyncToleranceNanoseconds = 20'000'000;

    struct Block {
        std::vector<float> samples; // 1024 interleaved stereo frames
        std::int64_t firstFrameNanoseconds = 0;
    };

    // `firstFrameNanoseconds` is the host time of the first of these frames.
    void append(std::span<const float> stereoSamples, std::int64_t firstFrameNanoseconds);
    // The next full block, or none while fewer than 1024 frames wait.
    std::optional<Block> takeBlock();
    int pendingFrameCount() const { return int((pending_.size() - readOffset_) / 2); }

private:
    // The time of the pending frame `offset` frames after the first one still waiting.
    std::int64_t pendingFrameNanoseconds(std::int64_t offset) const;

    std::vector<float> pending_;
    std::size_t readOffset_ = 0;
    bool anchored_ = false;
    std::int64_t anchorNanoseconds_ = 0;
    std::int64_t framesFromAnchor_ = 0; // from the anchor to the first pending frame
};

} // namespace tessaroy::audio
