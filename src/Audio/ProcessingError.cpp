/*
 * Composes the readable message of a processing error from the sentence of its code and the
 * optional detail.
 */
#include "Audio/ProcessingError.h"

namespace tessaroy::audio {

std::string ProcessingError::text() const
{
    std::string result;
    switch (code_) {
    case Code::effectApplicationFailed:
        result = "The effects could not be applied to the frame.";
        break;
    case Code::metalDeviceUnavailable:
        result = "The graphics device is not available.";
        break;
    case Code::textureCreationFailed:
        result = "The frame could not be made into a texture.";
        break;
    case Code::cancelled:
        result = "The frame processing was cancelled.";
        break;
    }
    // The space is added only with a detail, so a message without one has no trailing blank.
    if (!detail_.empty())
        result += " " + detail_;
    return result;
}

} // namespace tessaroy::audio
