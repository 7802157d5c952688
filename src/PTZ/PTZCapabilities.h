// What a pan-tilt-zoom camera can do: its axes, presets, normalised ranges and top speeds.
// A plain value; any thread.
#pragma once

#include <cstdint>

namespace tessaroy::ptz {

struct PTZCapabilities {
    // A closed range of normalised values, both ends included.
    struct Range {
        float lower = 0;
        float upper = 0;
        bool operator==(const Range&) const = default;
    };

    bool supportsPanTilt = false;
    bool supportsZoom = false;
    bool supportsFocus = false;
    bool supportsPresets = false;
    std::int64_t maxPresets = 0;
    Range panRange;
    Range tiltRange;
    Range zoomRange;
    float maxPanSpeed = 0;
    float maxTiltSpeed = 0;
    float maxZoomSpeed = 0;

    // Pan, tilt, zoom and 16 presets at full speed, without focus.
    static const PTZCapabilities& defaults();

    bool operator==(const PTZCapabilities&) const = default;
};

} // namespace tessaroy::ptz
