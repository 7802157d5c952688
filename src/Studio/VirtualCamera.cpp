/*
 * Ties a stage camera's published values to its scene node. The constructor gives the node a lens
 * and a blue box for a body, then writes the initial transform. From then on a new focal length
 * reaches the lens through a subscription, while position, rotation and visibility cross only when
 * updateTransform or updateFromNode is called.
 */
#include "Studio/VirtualCamera.h"

#include "Studio/StudioColors.h"

namespace tessaroy::studio {

VirtualCamera::VirtualCamera(QString name, osg::Vec3d position, QUuid id)
    : id(id)
    , name(this, std::move(name))
    , position(this, position)
    , node(platform::SceneNode::named(this->name.get()))
{
    platform::SceneCamera lens {.fieldOfView = 60, .zNear = 0.1, .zFar = 1000};
    lens.setFocalLength(focalLength);
    // `node` is const, so it is changed through a copy of the handle, which refers to the same
    // scene node.
    platform::SceneNode(node).setCamera(lens);
    m_subscriptions += focalLength.didChange.connect([this](double millimetres) {
        // Starts from the node's present lens, so the near and far distances set above carry over.
        auto lens = node.camera().value_or(platform::SceneCamera {});
        lens.setFocalLength(millimetres);
        platform::SceneNode(node).setCamera(lens);
    });

    auto body = platform::SceneGeometry::box(0.5, 0.3, 0.8, 0.05);
    platform::SceneMaterial material;
    material.diffuseColor = StudioColors::blue;
    body.setFirstMaterial(material);
    platform::SceneNode bodyNode;
    bodyNode.setGeometry(body);
    // The body shows where the camera stands in the editor; no picture of the set shows it.
    bodyNode.setEditorOnly(true);
    platform::SceneNode(node).addChild(bodyNode);
    updateTransform();
}

void VirtualCamera::updateTransform()
{
    platform::SceneNode target = node;
    target.setPosition(position);
    target.setEulerAngles(rotation);
    target.setHidden(!isVisible);
}

void VirtualCamera::updateFromNode()
{
    position = node.position();
    rotation = node.eulerAngles();
    isVisible = !node.isHidden();
}

} // namespace tessaroy::studio
