/*
 * Builds an error's message from a fixed sentence for its code and the optional detail.
 */
#include "Audio/AudioProcessingError.h"

namespace tessaroy::audio {

namespace {

const char* fixedText(AudioProcessingError::Code code)
{
    switch (code) {
    case AudioProcessingError::Code::processingFailed:
        return "The audio could not be processed.";
    case AudioProcessingError::Code::deviceUnavailable:
        return "The audio device is not available.";
    case AudioProcessingError::Code::formatConversionFailed:
        return "The audio format could not be converted.";
    case AudioProcessingError::Code::bufferCreationFailed:
        return "The audio buffer could not be created.";
    case AudioProcessingError::Code::cancelled:
        return "The audio processing was cancelled.";
    }
    // Reached only by a value outside the enumeration, since each named code returns above.
    return "Unknown audio error.";
}

} // namespace

std::string AudioProcessingError::text() const
{
    // A processingFailed error with detail "no data" reads "The audio could not be processed. no
    // data"; the detail is added unchanged.
    std::string result = fixedText(code_);
    if (!detail_.empty())
        result += " " + detail_;
    return result;
}

} // namespace tessaroy::audio
