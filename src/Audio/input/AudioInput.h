// The seam to an audio capture device: started with a handler that receives every captured block
// (48 kHz float stereo, 1024 frames, stamped with the host time of its first frame) or a conversion
// failure, in capture order, on the device's thread. Owned by the audio engine, which starts, stops
// and destroys it on its own executor; the handler must be safe to call from any thread.
#pragma once

#include "Audio/AudioProcessingError.h"
#include "Audio/AudioSampleBuffer.h"

#include <expected>
#include <functional>

namespace tessaroy::audio {

class AudioInput {
public:
    using BlockHandler = std::function<void(std::expected<AudioSampleBuffer, AudioProcessingError>)>;

    virtual ~AudioInput() = default;

    // deviceUnavailable (with the device's reason) when capture cannot begin; nothing is delivered then.
    virtual std::expected<void, AudioProcessingError> start(BlockHandler handler) = 0;
    // After stop() returns, the handler is not called again.
    virtual void stop() = 0;
};

} // namespace tessaroy::audio
