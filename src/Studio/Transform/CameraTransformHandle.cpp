/*
 * Builds a studio object from a camera's values and copies later position and rotation writes back
 * to the camera. The subscriptions live beside the object, so they end with the handle.
 */
#include "Studio/Transform/CameraTransformHandle.h"

#include "Platform/Observe/SubscriptionBag.h"

namespace tessaroy::studio {

namespace {

// The handle and what ties it to its camera, released together.
struct CameraHandleParts {
    explicit CameraHandleParts(const VirtualCamera& camera)
        : object(camera.name, StudioTool::camera, camera.position, camera.rotation, {1, 1, 1}, camera.id)
    {
    }
    StudioObject object;
    platform::SubscriptionBag follow;
};

} // namespace

std::shared_ptr<StudioObject> CameraTransformHandle::make(const std::shared_ptr<VirtualCamera>& camera)
{
    auto parts = std::make_shared<CameraHandleParts>(*camera);
    // A weak capture leaves the camera's lifetime to its owners; once it is gone, the callbacks do
    // nothing.
    const std::weak_ptr<VirtualCamera> weak = camera;
    parts->follow += parts->object.position.didChange.connect([weak](const osg::Vec3d& position) {
        if (const auto alive = weak.lock()) {
            alive->position = position;
            alive->updateTransform();
        }
    });
    parts->follow += parts->object.rotation.didChange.connect([weak](const osg::Vec3d& rotation) {
        if (const auto alive = weak.lock()) {
            alive->rotation = rotation;
            alive->updateTransform();
        }
    });
    // Points at the object but shares ownership of the whole parts, which keeps the subscriptions
    // alive.
    return {parts, &parts->object};
}

} // namespace tessaroy::studio
