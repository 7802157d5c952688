// Errors of the picture and sound encoders, as values with fixed texts. Plain value type.
#pragma once

#include <string_view>

namespace tessaroy::platform {

// Names the ways an encoder can fail and gives each a fixed sentence. The switch has no default,
// so a compiler can warn when a new value lacks its text.
enum class EncoderError {
    encoderUnavailable,
    openFailed,
    unusableInput,
    timeNotIncreasing,
    encodeFailed,
};

constexpr std::string_view encoderErrorText(EncoderError error)
{
    switch (error) {
    case EncoderError::encoderUnavailable:
        return "The encoder is not available on this system.";
    case EncoderError::openFailed:
        return "The encoder could not be started with these settings.";
    case EncoderError::unusableInput:
        return "The picture or sound could not be converted for the encoder.";
    case EncoderError::timeNotIncreasing:
        return "The picture's time is not later than the previous one.";
    case EncoderError::encodeFailed:
        return "The encoder failed.";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown encoder error.";
}

} // namespace tessaroy::platform
