// Capture settings for one camera: quality preset, format, frame rate and orientation. A plain
// value; nothing applies it to a camera yet, callers pass it through.
#pragma once

#include "Devices/VideoFormatInfo.h"

#include <optional>
#include <string>

namespace tessaroy::devices {

struct CameraCaptureConfiguration {
    enum class SessionPreset { high, medium, low, cif352x288 };
    enum class Orientation { portrait = 1, portraitUpsideDown = 2, landscapeRight = 3, landscapeLeft = 4 };

    SessionPreset sessionPreset = SessionPreset::high;
    std::optional<VideoFormatInfo> videoFormat;
    std::optional<double> frameRate;
    Orientation orientation = Orientation::portrait;

    // High preset, no format, 30 fps, portrait.
    static const CameraCaptureConfiguration& defaultConfiguration();
    // The preset's identifier text ("high", "medium", "low", "352x288").
    static std::string identifier(SessionPreset preset);
    bool operator==(const CameraCaptureConfiguration&) const = default;
};

} // namespace tessaroy::devices
