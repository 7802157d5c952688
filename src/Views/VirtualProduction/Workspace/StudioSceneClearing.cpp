/*
 * Detaches the camera nodes from the scene, publishes an empty list, then drops the selected
 * camera if it was listed.
 */
#include "Views/VirtualProduction/Workspace/StudioSceneClearing.h"

#include "Studio/VirtualStudioManager.h"

#include <algorithm>

namespace tessaroy::views {

void clearVirtualCameras(studio::VirtualStudioManager& manager)
{
    // A copy, because the selection check below still needs the cameras after the list is emptied.
    const auto cameras = manager.virtualCameras.get();
    for (const auto& camera : cameras)
        platform::SceneNode(camera->node).removeFromParent();
    manager.virtualCameras = std::vector<std::shared_ptr<studio::VirtualCamera>>();
    if (std::ranges::find(cameras, manager.selectedCamera.get()) != cameras.end())
        manager.selectedCamera = nullptr;
}

} // namespace tessaroy::views
