// One block of a player's audio as it goes out (after decoding and resampling, before the player's
// volume and mute): interleaved 32-bit float frames and the item time of the first frame. The samples are
// valid only during the tap call; the tap copies what it keeps and must return without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tessaroy::platform {

struct AudioTapBlock {
    const float* samples = nullptr;
    int frameCount = 0;
    int channelCount = 2;
    double sampleRate = 48000;
    std::int64_t itemNanoseconds = 0;
};

// Called on the audio thread.
using AudioTapHook = std::function<void(const AudioTapBlock&)>;
using SharedAudioTapHook = std::shared_ptr<const AudioTapHook>;

} // namespace tessaroy::platform
