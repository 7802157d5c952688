// One requested camera move: where to, how fast (0 to 1), when it was asked for and how urgent it
// is. A plain value; any thread.
#pragma once

#include "Director/Model/PTZPosition.h"

#include <QDateTime>

#include <cstdint>

namespace tessaroy::ptz {

struct PTZMovementRequest {
    director::PTZPosition targetPosition;
    float speed = 0;
    QDateTime timestamp;
    std::int64_t priority = 0;
};

} // namespace tessaroy::ptz
