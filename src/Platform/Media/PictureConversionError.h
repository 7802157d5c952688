// The failures of turning a program picture into a timed encoder frame, each with its fixed text.
// Plain value type.
#pragma once

#include <string>

namespace tessaroy::platform {

struct PictureConversionError {
    enum class Kind {
        computeFailed,
        pixelBufferPoolCreationFailed,
        pixelBufferCreationFailed,
        textureCreationFailed,
        formatDescriptionCreationFailed,
        sampleBufferCreationFailed,
        cancelled,
    };

    Kind kind;
    std::string detail; // what the graphics step said; computeFailed only

    bool operator==(const PictureConversionError&) const = default;

    std::string description() const
    {
        switch (kind) {
        case Kind::computeFailed:
            return "Graphics compute error: " + detail;
        case Kind::pixelBufferPoolCreationFailed:
            return "Failed to create pixel buffer pool";
        case Kind::pixelBufferCreationFailed:
            return "Failed to create pixel buffer";
        case Kind::textureCreationFailed:
            return "Failed to create graphics texture from pixel buffer";
        case Kind::formatDescriptionCreationFailed:
            return "Failed to create video format description";
        case Kind::sampleBufferCreationFailed:
            return "Failed to create sample buffer";
        case Kind::cancelled:
            return "The conversion was cancelled";
        }
        return "Unknown conversion error";
    }
};

} // namespace tessaroy::platform
