#include "Audio/AudioBlockAssembler.h"

#include "Audio/AudioBlockMixer.h"

namespace tessaroy::audio {

void AudioBlockAssembler::append(std::span<const float> stereoSamples)
{
    if (readOffset_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(readOffset_));
        readOffset_ = 0;
    }
    pending_.insert(pending_.end(), stereoSamples.begin(), stereoSamples.end());
}

std::optional<std::vector<float>> AudioBlockAssembler::takeBlock()
{
    constexpr auto blockSize = std::size_t(AudioBlockMixer::blockSampleCount);
    if (pending_.size() - readOffset_ < blockSize)
        return std::nullopt;
    const auto first = pending_.begin() + std::ptrdiff_t(readOffset_);
    std::vector<float> block(first, first + std::ptrdiff_t(blockSize));
    readOffset_ += blockSize;
    return block;
}

} // namespace tessaroy::audio
