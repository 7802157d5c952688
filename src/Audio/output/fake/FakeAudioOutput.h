// A sound device for tests, standing in for the speakers: keeps every block it is given, in order, for
// the test to read from any thread.
#pragma once

#include "Audio/output/LocalAudioOutput.h"

#include <mutex>
#include <utility>
#include <vector>

namespace tessaroy::audio {

class FakeAudioOutput final : public LocalAudioOutput {
public:
    void play(std::span<const float> block) override
    {
        std::lock_guard lock(mutex_);
        blocks_.emplace_back(block.begin(), block.end());
    }

    // Takes the blocks played since the last call.
    std::vector<std::vector<float>> takeBlocks()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(blocks_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<float>> blocks_;
};

} // namespace tessaroy::audio
