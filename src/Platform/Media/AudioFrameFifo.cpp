/*
 * Sound waits in one deque behind a mutex: the writer appends at the back, the reader takes from
 * the front, and either may trim the oldest samples. Sizes given in frames become sample counts in
 * the constructor, so the rest compares samples. The filling flag carries over between reads and
 * decides whether a read gives sound or silence.
 */
#include "Platform/Media/AudioFrameFifo.h"

#include <algorithm>

namespace tessaroy::platform {

AudioFrameFifo::AudioFrameFifo(std::size_t capacityFrames, std::size_t slackFrames, std::size_t cushionFrames)
    : capacitySamples_(capacityFrames * channelCount)
    , slackSamples_(slackFrames * channelCount)
    , cushionSamples_(cushionFrames * channelCount)
{
}

void AudioFrameFifo::write(std::span<const float> interleaved)
{
    // An odd last sample is dropped, so left and right never swap places in the deque.
    const std::span<const float> whole = interleaved.first(interleaved.size() & ~std::size_t(1));
    const std::span<const float> kept = whole.last(std::min(whole.size(), capacitySamples_));
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), kept.begin(), kept.end());
    if (samples_.size() > capacitySamples_)
        samples_.erase(
            samples_.begin(), samples_.begin() + std::ptrdiff_t(samples_.size() - capacitySamples_));
}

std::size_t AudioFrameFifo::read(std::span<float> interleaved)
{
    const std::size_t wanted = interleaved.size() & ~std::size_t(1);
    std::lock_guard lock(mutex_);
    // With a cushion of 480 frames, a read of 480 gives silence until 960 frames (1920 samples)
    // wait; what waits stays queued.
    if (filling_ && samples_.size() < wanted + cushionSamples_) {
        std::fill(interleaved.begin(), interleaved.end(), 0.0f);
        return 0;
    }
    filling_ = false;
    // Wanting 960 samples with a slack of 1920 and 4800 waiting, the oldest 1920 go, and 1920
    // remain after the read.
    if (samples_.size() > wanted + slackSamples_)
        samples_.erase(
            samples_.begin(), samples_.begin() + std::ptrdiff_t(samples_.size() - wanted - slackSamples_));
    const std::size_t taken = std::min(wanted, samples_.size());
    filling_ = taken < wanted;
    std::copy_n(samples_.begin(), taken, interleaved.begin());
    std::fill(interleaved.begin() + std::ptrdiff_t(taken), interleaved.end(), 0.0f);
    samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(taken));
    return taken / channelCount;
}

std::size_t AudioFrameFifo::bufferedFrames() const
{
    std::lock_guard lock(mutex_);
    return samples_.size() / channelCount;
}

} // namespace tessaroy::platform
