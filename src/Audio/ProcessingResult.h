// One processed frame of a frame stream, or one failure. A plain value; any thread.
#pragma once

#include "Audio/ProcessingError.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Texture.h"

#include <optional>

namespace tessaroy::audio {

struct ProcessingResult {
    using ProcessingError = audio::ProcessingError;

    // Null when the frame failed or was cancelled.
    platform::SharedTexture outputTexture;
    // The committed work that writes `outputTexture`; a reader waits for it before reading the pixels.
    // Null when the frame needed no work.
    platform::SharedCommandBuffer completion;
    double processingTime = 0.0; // seconds, encoding only
    std::optional<ProcessingError> error;
};

} // namespace tessaroy::audio
