// A pan-tilt-zoom camera pose in normalised units: pan and tilt from -1 to 1, zoom from 0 (widest)
// to 1. The record does not clamp; the PTZ drivers map it to device units. A plain value; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

namespace tessaroy::director {

struct PTZPosition {
    float pan = 0;
    float tilt = 0;
    float zoom = 0;

    static const PTZPosition& home();

    // Euclidean distance over the three components, in 32-bit floats.
    float distance(const PTZPosition& other) const;
    // Each component moved by (other - this) * t; t is not clamped.
    PTZPosition lerp(const PTZPosition& other, float t) const;

    bool operator==(const PTZPosition&) const = default;
};

} // namespace tessaroy::director

namespace tessaroy::platform {

// {"pan", "tilt", "zoom"}, all three required; a number beyond the 32-bit float range is refused.
template<>
struct JsonCodec<director::PTZPosition> {
    static nlohmann::json encode(const director::PTZPosition& position);
    static std::expected<director::PTZPosition, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform
