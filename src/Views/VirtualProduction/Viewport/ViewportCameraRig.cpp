/*
 * Keeps the camera as a focus point, distance, azimuth, elevation and roll, and derives the node's
 * place from these after each input. Each input method changes some of the values, keeps them in
 * range and ends in updateCameraPosition(), so the node should not be moved by other means: the
 * next input would overwrite it.
 */
#include "Views/VirtualProduction/Viewport/ViewportCameraRig.h"

#include <osg/Quat>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

ViewportCameraRig::ViewportCameraRig(platform::SceneNode root, const QString& nodeName)
    : m_cameraNode(platform::SceneNode::named(nodeName))
{
    // Done before the new node is attached, or the loop would remove that one too.
    while (auto stale = root.childNamed(nodeName))
        stale->removeFromParent();
    platform::SceneCamera lens;
    lens.fieldOfView = 60;
    lens.zNear = 0.1;
    lens.zFar = 1000;
    m_cameraNode.setCamera(lens);
    root.addChild(m_cameraNode);
    updateCameraPosition();
}

ViewportCameraRig::~ViewportCameraRig() { m_cameraNode.removeFromParent(); }

void ViewportCameraRig::orbit(float dx, float dy, float rate)
{
    m_azimuth += dx * rate;
    // The limit, about 1.47, stops short of straight up or down, where the line of sight would be
    // parallel to the up vector.
    m_elevation = std::clamp(m_elevation - dy * rate, -elevationLimit, elevationLimit);
    updateCameraPosition();
}

void ViewportCameraRig::scrollOrbit(float dx, float dy) { orbit(dx, -dy, fastOrbitRate); }

void ViewportCameraRig::pan(float dx, float dy)
{
    // Scaled by distance so that the picture follows at a similar pace near and far: at distance
    // 10, 50 points move the focus by 1 unit.
    const double k = m_distance * panRate;
    const osg::Matrixd world = m_cameraNode.worldTransform();
    const osg::Vec3d right(world(0, 0), world(0, 1), world(0, 2));
    const osg::Vec3d up(world(1, 0), world(1, 1), world(1, 2));
    m_focusPoint -= right * (dx * k) - up * (dy * k);
    updateCameraPosition();
}

void ViewportCameraRig::magnify(float magnification)
{
    // 1 halves the distance and -0.5 doubles it; the formula expects values above -1.
    m_distance = std::clamp(m_distance / (1 + magnification), minimumDistance, maximumDistance);
    updateCameraPosition();
}

void ViewportCameraRig::zoom(float factor)
{
    m_distance = std::clamp(m_distance * factor, minimumDistance, maximumDistance);
    updateCameraPosition();
}

void ViewportCameraRig::rotate(float rotation)
{
    constexpr float turn = 2 * std::numbers::pi_v<float>;
    // Half the twist is applied. One correction by a full turn is enough for twists of up to two
    // turns at a time.
    m_roll += 0.5f * rotation;
    if (m_roll > turn)
        m_roll -= turn;
    else if (m_roll < -turn)
        m_roll += turn;
    updateCameraPosition();
}

void ViewportCameraRig::focus(const osg::Vec3d& point)
{
    m_focusPoint = point;
    m_distance = focusDistance;
    updateCameraPosition();
}

void ViewportCameraRig::look(float azimuth, float elevation)
{
    m_azimuth = azimuth;
    m_elevation = std::clamp(elevation, -elevationLimit, elevationLimit);
    m_roll = 0;
    updateCameraPosition();
}

void ViewportCameraRig::home()
{
    // Set before look(), which places the camera with them.
    m_focusPoint = homeFocusPoint;
    m_distance = homeDistance;
    look(0, homeElevation);
}

void ViewportCameraRig::updateCameraPosition()
{
    // A new rig (distance 15, elevation 0.3, azimuth 0) gets the offset (0, 4.43, 14.33) and, with
    // its focus at height 1, stands at (0, 5.43, 14.33).
    const float x = m_distance * std::cos(m_elevation) * std::sin(m_azimuth);
    const float y = m_distance * std::sin(m_elevation);
    const float z = m_distance * std::cos(m_elevation) * std::cos(m_azimuth);
    const osg::Vec3d position = m_focusPoint + osg::Vec3d(x, y, z);
    // The roll turns the camera about its own line of sight: it stays on its orbit and keeps
    // facing the focus, only its up turns.
    osg::Vec3d sight = m_focusPoint - position;
    sight.normalize();
    const osg::Vec3d up = osg::Quat(m_roll, sight) * osg::Vec3d(0, 1, 0);
    m_cameraNode.setPosition(position);
    m_cameraNode.lookAt(m_focusPoint, up);
}

} // namespace tessaroy::views
