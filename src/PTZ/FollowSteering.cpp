/*
 * Turns a subject's box into a framed position, which retargeted() reads as an offset from where
 * the camera points; smoothed() shortens the way to a target, and shouldMove() and speed() judge
 * the step.
 */
#include "PTZ/FollowSteering.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::ptz {

using director::PTZPosition;

PTZPosition FollowSteering::target(const FollowTarget& followTarget)
{
    const double x = followTarget.normalizedPosition.x();
    const double y = followTarget.normalizedPosition.y();
    const auto area = float(followTarget.boundingBoxSize.width() * followTarget.boundingBoxSize.height());
    float zoom = 0.4f;
    if (area < 0.2f)
        zoom = 0.6f;
    else if (area > 0.6f)
        zoom = 0.2f;
    // A centre at (0.75, 0.5) gives pan 0.5 and tilt 0.
    return {float((x - 0.5) * 2), float((y - 0.5) * 2), zoom};
}

PTZPosition FollowSteering::retargeted(const PTZPosition& current, const PTZPosition& framed)
{
    const auto turned = [](float from, float offset) {
        // The inner clamp limits the turn, the outer one where it ends: 0.8 with an offset of 0.9
        // makes 1.3, held at 1.
        return std::clamp(from + std::clamp(offset, -maxTurnPerSighting, maxTurnPerSighting), -1.0f, 1.0f);
    };
    return {turned(current.pan, framed.pan), turned(current.tilt, framed.tilt), framed.zoom};
}

PTZPosition FollowSteering::smoothed(
    const PTZPosition& current, const PTZPosition& target, float smoothingFactor)
{
    // A factor of 0.7 moves a pan from 0 towards 1 to 0.3; a factor of 1 never moves.
    const float share = 1 - smoothingFactor;
    return {current.pan + (target.pan - current.pan) * share,
        current.tilt + (target.tilt - current.tilt) * share,
        current.zoom + (target.zoom - current.zoom) * share};
}

bool FollowSteering::shouldMove(const PTZPosition& current, const PTZPosition& next, float deadZone)
{
    // A step exactly as large as the dead zone is not sent.
    return std::abs(next.pan - current.pan) > deadZone || std::abs(next.tilt - current.tilt) > deadZone
        || std::abs(next.zoom - current.zoom) > 2 * deadZone;
}

float FollowSteering::speed(const PTZPosition& current, const PTZPosition& next)
{
    // Steps of length 0.5 or more go at full speed.
    return std::max(0.1f, std::min(1.0f, 2 * current.distance(next)));
}

} // namespace tessaroy::ptz
