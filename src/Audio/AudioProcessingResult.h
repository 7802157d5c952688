// One processed block of a source, or one failure, as delivered on the source's output stream.
// A plain value; any thread.
#pragma once

#include "Audio/AudioProcessingError.h"
#include "Audio/AudioSampleBuffer.h"

#include <optional>

namespace tessaroy::audio {

struct AudioProcessingResult {
    using AudioProcessingError = audio::AudioProcessingError;

    static AudioProcessingResult failure(AudioProcessingError error, double processingTime)
    {
        return {std::nullopt, 0.0f, 0.0f, processingTime, std::move(error)};
    }

    // 48 kHz stereo interleaved float, 1024 frames; absent on failure.
    std::optional<AudioSampleBuffer> outputBuffer;
    // Of the loudest contributing source after volume and pan, before master volume; linear.
    float rmsLevel = 0.0f;
    float peakLevel = 0.0f;
    double processingTime = 0.0; // seconds
    std::optional<AudioProcessingError> error;
};

} // namespace tessaroy::audio
