// A stage camera as the transform tools see it: a studio object of kind camera with the camera's
// id, name, position and rotation, whose every write of position or rotation moves the camera
// (and so its picture) at once. The handle keeps the camera only weakly; its scale moves nothing.
// Made for one transform and held by whoever transforms it; main thread only.
#pragma once

#include "Studio/StudioObject.h"
#include "Studio/VirtualCamera.h"

#include <memory>

namespace tessaroy::studio {

class CameraTransformHandle {
public:
    static std::shared_ptr<StudioObject> make(const std::shared_ptr<VirtualCamera>& camera);
};

} // namespace tessaroy::studio
