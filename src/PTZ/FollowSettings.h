// How the follow loop steers: the share of the remaining offset a step leaves for later, the
// dead zone under which a step is not sent (twice as wide for zoom), the pause between passes and
// the stored zoom margin. A plain value; any thread.
#pragma once

#include <optional>

namespace tessaroy::ptz {

struct FollowSettings {
    float smoothingFactor = 0.7f;
    float deadZone = 0.05f;
    double updateIntervalSeconds = 0.033;
    float zoomMargin = 0.2f;

    // Each value given replaces its setting, clamped: smoothing 0 to 1, dead zone and zoom margin
    // 0 to 0.5, and an update rate in passes per second giving an interval of 1 / max(1, rate).
    // A value that is not a number or infinite is ignored.
    FollowSettings configured(std::optional<float> smoothing, std::optional<float> deadZoneSize,
        std::optional<double> updateRate, std::optional<float> margin) const;

    bool operator==(const FollowSettings&) const = default;
};

} // namespace tessaroy::ptz
