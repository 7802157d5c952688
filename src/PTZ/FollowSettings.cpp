/*
 * Builds a changed copy of the follow settings, leaving the object it is called on as it was.
 */
#include "PTZ/FollowSettings.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::ptz {

namespace {

template<class T>
void replaceClamped(T& setting, std::optional<T> value, T low, T high)
{
    // Without the finite test a NaN would fail the comparison in std::min and come out as `high`.
    if (value && std::isfinite(*value))
        setting = std::max(low, std::min(high, *value));
}

} // namespace

FollowSettings FollowSettings::configured(std::optional<float> smoothing, std::optional<float> deadZoneSize,
    std::optional<double> updateRate, std::optional<float> margin) const
{
    FollowSettings settings = *this;
    replaceClamped(settings.smoothingFactor, smoothing, 0.0f, 1.0f);
    replaceClamped(settings.deadZone, deadZoneSize, 0.0f, 0.5f);
    replaceClamped(settings.zoomMargin, margin, 0.0f, 0.5f);
    // A rate of 25 gives 0.04 seconds; zero or a negative rate counts as 1.
    if (updateRate && std::isfinite(*updateRate))
        settings.updateIntervalSeconds = 1.0 / std::max(1.0, *updateRate);
    return settings;
}

} // namespace tessaroy::ptz
