// A node of the stage in SceneKit's terms over an OSG transform: a name, ordered children, a
// position, Euler angles (radians; roll about Z first, then yaw about Y, then pitch about X) and a
// scale, a hidden flag, an editor-only flag, whether it casts shadows, and optionally one geometry, one
// camera and one light. A handle: copies refer to the same OSG node, which holds everything, so OSG's graph
// is the only graph. Main thread (or the thread that owns the scene), like any OSG graph edit.
#pragma once

#include "Platform/Scene/SceneGeometry.h"

#include <QString>

#include <osg/BoundingBox>
#include <osg/Matrixd>
#include <osg/Vec3d>
#include <osg/Vec4>
#include <osg/ref_ptr>

#include <optional>
#include <vector>

namespace osg {
class MatrixTransform;
} // namespace osg

namespace tessaroy::platform {

// A lens. The focal length and the vertical field of view are one setting: each sets the other
// through the sensor height.
struct SceneCamera {
    static constexpr double sensorHeight = 24; // millimetres
    double fieldOfView = 60; // degrees, vertical
    double zNear = 1;
    double zFar = 100;

    double focalLength() const;
    void setFocalLength(double millimetres);
    osg::Matrixd projection(double aspectRatio) const;
};

struct SceneLight {
    enum class Kind { ambient, directional, omni, spot };
    Kind kind = Kind::omni;
    double intensity = 1000; // 1000 is the full colour
    osg::Vec4 color {1, 1, 1, 1};
    double spotAngle = 45; // degrees, the cone's full opening
    double innerSpotAngle = 0; // degrees; full strength inside it, fading out to spotAngle
    bool castsShadow = false; // never for an ambient light
};

class SceneNode {
public:
    // The node-mask bit of what goes on air. Editor-only nodes leave it out, so a renderer whose
    // cull mask is this bit alone draws the set without the editor's aids.
    static constexpr unsigned onAirMask = 1u;
    // The bit of what casts shadows; editor-only nodes leave it out too.
    static constexpr unsigned shadowCasterMask = 2u;

    // A new node without name, geometry or children, at the origin.
    SceneNode();
    static SceneNode named(const QString& name);
    // The node that `transform` is; it must have been made by this class.
    static SceneNode of(osg::MatrixTransform* transform);

    SceneNode(const SceneNode& other);
    SceneNode& operator=(const SceneNode& other);
    ~SceneNode();

    QString name() const;
    void setName(const QString& name);

    osg::Vec3d position() const;
    void setPosition(const osg::Vec3d& position);
    osg::Vec3d eulerAngles() const;
    void setEulerAngles(const osg::Vec3d& angles);
    osg::Vec3d scale() const;
    void setScale(const osg::Vec3d& scale);
    bool isHidden() const;
    void setHidden(bool hidden);
    // Shown in the editor's views only: selection outlines, gizmos, camera bodies.
    bool isEditorOnly() const;
    void setEditorOnly(bool editorOnly);
    // Whether this node and what is below it cast shadows (they still receive them); yes unless
    // told otherwise. An editor-only node casts none whatever this says.
    bool castsShadow() const;
    void setCastsShadow(bool castsShadow);

    std::vector<SceneNode> children() const;
    std::optional<SceneNode> parent() const;
    void addChild(const SceneNode& child);
    void removeFromParent();
    // The first node of that name in this node's subtree (depth first), this node excluded.
    std::optional<SceneNode> childNamed(const QString& name) const;

    std::optional<SceneGeometry> geometry() const;
    void setGeometry(const std::optional<SceneGeometry>& geometry);
    std::optional<SceneCamera> camera() const;
    void setCamera(const std::optional<SceneCamera>& camera);
    std::optional<SceneLight> light() const;
    void setLight(const std::optional<SceneLight>& light);

    // Parent space from this node's space, and the scene's space from it.
    osg::Matrixd localTransform() const;
    osg::Matrixd worldTransform() const;
    osg::Vec3d worldPosition() const;
    // The box around the visible content below this node, in this node's own space.
    osg::BoundingBox bounds() const;
    // Turns the node so that its -Z axis points at `target` (scene space), keeping `up` up.
    void lookAt(const osg::Vec3d& target, const osg::Vec3d& up = {0, 1, 0});

    osg::MatrixTransform* osgNode() const { return m_transform.get(); }
    bool operator==(const SceneNode& other) const { return m_transform == other.m_transform; }

private:
    explicit SceneNode(osg::ref_ptr<osg::MatrixTransform> transform);
    void updateMatrix();
    void updateMask(bool hidden);

    osg::ref_ptr<osg::MatrixTransform> m_transform;
};

} // namespace tessaroy::platform
