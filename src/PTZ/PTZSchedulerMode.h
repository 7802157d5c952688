// What the scheduler is doing with one source's camera. A source without an entry is idle.
#pragma once

namespace tessaroy::ptz {

enum class PTZSchedulerMode {
    idle, // no movement in progress
    following, // the follow loop steers the camera
    movingToPosition, // a move or preset recall is in progress
    continuous, // a continuous move was started
};

} // namespace tessaroy::ptz
