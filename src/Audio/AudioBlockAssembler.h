// Cuts a source's stream of stereo frames, arriving in buffers of any length, into the engine's
// 1024-frame blocks, carrying the remainder over to the next buffer so that every frame reaches a
// block. One per source processing loop; touched only on the engine's executor.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tessaroy::audio {

class AudioBlockAssembler {
public:
    void append(std::span<const float> stereoSamples);
    // The next full block, or none while fewer than 1024 frames wait.
    std::optional<std::vector<float>> takeBlock();
    int pendingFrameCount() const { return int((pending_.size() - readOffset_) / 2); }

private:
    std::vector<float> pending_;
    std::size_t readOffset_ = 0;
};

} // namespace tessaroy::audio
