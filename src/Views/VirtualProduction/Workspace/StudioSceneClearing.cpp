#include "Views/VirtualProduction/Workspace/StudioSceneClearing.h"

#include "Studio/VirtualStudioManager.h"

#include <algorithm>

namespace tessaroy::views {

void clearStudioObjects(studio::VirtualStudioManager& manager)
{
    const auto objects = manager.studioObjects.get();
    for (const auto& object : objects)
        manager.deleteObject(object);
    if (!manager.studioObjects.get().empty())
        manager.studioObjects = std::vector<std::shared_ptr<studio::StudioObject>>();
}

void clearVirtualCameras(studio::VirtualStudioManager& manager)
{
    const auto cameras = manager.virtualCameras.get();
    for (const auto& camera : cameras)
        platform::SceneNode(camera->node).removeFromParent();
    manager.virtualCameras = std::vector<std::shared_ptr<studio::VirtualCamera>>();
    if (std::ranges::find(cameras, manager.selectedCamera.get()) != cameras.end())
        manager.selectedCamera = nullptr;
}

} // namespace tessaroy::views
