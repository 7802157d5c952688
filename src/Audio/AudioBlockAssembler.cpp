/*
 * Queues samples in one vector and cuts blocks from its front, timing each from an anchor stamp
 * plus a frame count. One append can complete several blocks, so takeBlock is to be called until
 * it returns none.
 */
#include "Audio/AudioBlockAssembler.h"

#include "Audio/AudioBlockMixer.h"

#include <cstdlib>

namespace tessaroy::audio {

std::int64_t AudioBlockAssembler::pendingFrameNanoseconds(std::int64_t offset) const
{
    // Multiplying the whole count before dividing keeps rounding from adding up: 3072 frames give
    // exactly 64,000,000 ns, where three steps of 21,333,333 would lose one.
    return anchorNanoseconds_
        + (framesFromAnchor_ + offset) * 1'000'000'000 / std::int64_t(AudioBlockMixer::targetSampleRate);
}

void AudioBlockAssembler::append(std::span<const float> stereoSamples, std::int64_t firstFrameNanoseconds)
{
    const std::int64_t waiting = pendingFrameCount();
    if (!anchored_
        || std::llabs(firstFrameNanoseconds - pendingFrameNanoseconds(waiting))
            > resyncToleranceNanoseconds) {
        anchored_ = true;
        anchorNanoseconds_ = firstFrameNanoseconds;
        // The stamp belongs to the new samples, so frames still waiting count back from it: with
        // 480 waiting, the first lies 10 ms before the anchor.
        framesFromAnchor_ = -waiting;
    }
    // takeBlock only moves the offset; the samples it took are erased here, once per append.
    if (readOffset_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(readOffset_));
        readOffset_ = 0;
    }
    pending_.insert(pending_.end(), stereoSamples.begin(), stereoSamples.end());
}

std::optional<AudioBlockAssembler::Block> AudioBlockAssembler::takeBlock()
{
    constexpr auto blockSize = std::size_t(AudioBlockMixer::blockSampleCount);
    if (pending_.size() - readOffset_ < blockSize)
        return std::nullopt;
    const auto first = pending_.begin() + std::ptrdiff_t(readOffset_);
    Block block {std::vector<float>(first, first + std::ptrdiff_t(blockSize)), pendingFrameNanoseconds(0)};
    readOffset_ += blockSize;
    framesFromAnchor_ += AudioBlockMixer::blockFrameCount;
    return block;
}

} // namespace tessaroy::audio
