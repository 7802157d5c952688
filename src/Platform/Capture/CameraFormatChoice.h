// Which format a camera streams in when nobody asked for one, and how a configure request picks
// one: shared by every backend. Stateless; any thread.
#pragma once

#include "Platform/Capture/CameraActiveFormat.h"
#include "Platform/Capture/CameraBackend.h"

#include <optional>
#include <vector>

namespace tessaroy::platform {

class CameraFormatChoice {
public:
    // The largest format up to 1920x1080, at the highest rate up to 30 fps; cheaper decoding wins
    // a tie. None for a camera without formats.
    static std::optional<CameraActiveFormat> preferred(const std::vector<CameraFormatDescription>& formats);
    // `current` changed by a request: the size picks the first format of that size, the interval
    // replaces the interval. None when `current` is none and the request picks no format.
    static std::optional<CameraActiveFormat> apply(const std::vector<CameraFormatDescription>& formats,
        std::optional<CameraActiveFormat> current, const CameraBackend::FormatRequest& request);
};

} // namespace tessaroy::platform
