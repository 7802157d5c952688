// The arithmetic of one follow step: where a subject puts the camera, how far a smoothed step
// goes, whether it clears the dead zone and how fast it is sent. Pure; any thread.
//
// Tilt follows the subject: its centre y is measured upwards from the bottom of the frame and a
// positive tilt drives the camera up, so tilt = (y - 0.5) * 2 turns the camera towards a subject
// above the middle of the frame.
#pragma once

#include "Director/Model/PTZPosition.h"
#include "PTZ/FollowSettings.h"
#include "PTZ/FollowTarget.h"

namespace tessaroy::ptz {

class FollowSteering {
public:
    FollowSteering() = delete;

    // The largest turn in pan or tilt one sighting of the subject asks for.
    static constexpr float maxTurnPerSighting = 0.5f;

    // Pan and tilt from the centre, zoom 0.6 for small boxes (area under 0.2), 0.2 for large
    // ones (over 0.6), 0.4 between. Not clamped: the driver clamps.
    static director::PTZPosition target(const FollowTarget& followTarget);
    // Where a camera pointing at `current` goes to centre a subject whose box puts the camera at
    // `framed` (target() of it): the subject's offset from the middle of the picture it was seen
    // in turns the camera from where it points, by at most maxTurnPerSighting, so the picture
    // moving with the camera brings the offset, and the turns, down to nothing. Pan and tilt stay
    // within -1 to 1; the zoom is the box's.
    static director::PTZPosition retargeted(
        const director::PTZPosition& current, const director::PTZPosition& framed);
    // current + (target - current) * (1 - smoothingFactor), per component.
    static director::PTZPosition smoothed(
        const director::PTZPosition& current, const director::PTZPosition& target, float smoothingFactor);
    // The step leaves the dead zone in pan or tilt, or twice the dead zone in zoom.
    static bool shouldMove(
        const director::PTZPosition& current, const director::PTZPosition& next, float deadZone);
    // Twice the step's length, within 0.1 to 1.
    static float speed(const director::PTZPosition& current, const director::PTZPosition& next);
};

} // namespace tessaroy::ptz
