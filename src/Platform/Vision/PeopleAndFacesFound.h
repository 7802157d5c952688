// The people and faces a detector found in one picture, or followed onto it. A value; any thread.
#pragma once

#include "Platform/Vision/VisionDetection.h"

#include <vector>

namespace tessaroy::platform {

struct PeopleAndFacesFound {
    std::vector<VisionDetection> people;
    std::vector<VisionDetection> faces;
};

} // namespace tessaroy::platform
