// A studio viewport's work camera: a node (by default "viewport_camera") under the stage's root that
// stays on a sphere of `distance` around `focusPoint` at `azimuth` and `elevation`, faces the
// focus point, and is then turned by `roll` about its line of sight. Inputs change the rig and
// place the camera at once; nothing is animated. Main thread only.
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <numbers>

namespace tessaroy::views {

class ViewportCameraRig {
public:
    static constexpr float orbitRate = 0.005f; // radians per point
    static constexpr float fastOrbitRate = 0.01f;
    static constexpr float panRate = 0.002f; // times the distance, per point
    static constexpr float elevationLimit = std::numbers::pi_v<float> / 2 - 0.1f;
    static constexpr float minimumDistance = 1;
    static constexpr float maximumDistance = 100;
    static constexpr float focusDistance = 10;
    inline static const QString cameraNodeName = QStringLiteral("viewport_camera");

    // Replaces any camera of that name already in the scene, so a scene never holds two; each
    // viewport of one stage names its own.
    explicit ViewportCameraRig(platform::SceneNode root, const QString& nodeName = cameraNodeName);
    ~ViewportCameraRig();
    ViewportCameraRig(const ViewportCameraRig&) = delete;
    ViewportCameraRig& operator=(const ViewportCameraRig&) = delete;

    const platform::SceneNode& cameraNode() const { return m_cameraNode; }
    float distance() const { return m_distance; }
    float azimuth() const { return m_azimuth; }
    float elevation() const { return m_elevation; }
    float roll() const { return m_roll; }
    const osg::Vec3d& focusPoint() const { return m_focusPoint; }

    // `dy` grows upward: dragging up lowers the camera.
    void orbit(float dx, float dy, float rate = orbitRate);
    // A scroll's vertical delta raises the camera.
    void scrollOrbit(float dx, float dy);
    // Focus and camera move together, a positive `dx` towards the camera's left, a positive `dy`
    // along its up direction.
    void pan(float dx, float dy);
    // Spreading (positive) brings the camera closer.
    void magnify(float magnification);
    // The distance times `factor`, within its limits.
    void zoom(float factor);
    void rotate(float rotation);
    void focus(const osg::Vec3d& point);
    // Looks at the focus point from the given angles (the elevation within its limits), unrolled.
    void look(float azimuth, float elevation);
    // Back to where a new rig stands.
    void home();

private:
    void updateCameraPosition();

    platform::SceneNode m_cameraNode;
    static constexpr float homeDistance = 15;
    static constexpr float homeElevation = 0.3f;
    inline static const osg::Vec3d homeFocusPoint {0, 1, 0};

    float m_distance = homeDistance;
    float m_azimuth = 0;
    float m_elevation = homeElevation;
    float m_roll = 0;
    osg::Vec3d m_focusPoint = homeFocusPoint;
};

} // namespace tessaroy::views
