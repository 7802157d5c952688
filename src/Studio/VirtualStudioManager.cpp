#include "Studio/VirtualStudioManager.h"

namespace tessaroy::studio {

void VirtualStudioManager::selectCamera(const SharedVirtualCamera& camera)
{
    for (const auto& each : virtualCameras.get())
        each->isActive = camera && each->id == camera->id;
    selectedCamera = camera;
}

} // namespace tessaroy::studio
