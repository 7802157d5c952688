/*
 * Keeps each stage node as an OSG transform with a `NodeRecord` as its user data, so handles to
 * the same transform see the same state. The record holds what was set; the transform's matrix and
 * node mask are derived from it by `updateMatrix` and `updateMask`, which the setters must call
 * after changing the record. The hidden flag is the exception and lives in the mask alone.
 * Geometry hangs in a geode below the transform, which `children` leaves out because it carries no
 * record.
 */
#include "Platform/Scene/SceneNode.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osg/MatrixTransform>

#include <cmath>
#include <numbers>

namespace tessaroy::platform {

namespace {

// The SceneKit state of a node, kept on its OSG transform.
struct NodeRecord : osg::Referenced {
    osg::Vec3d position;
    osg::Vec3d eulerAngles;
    osg::Vec3d scale {1, 1, 1};
    bool editorOnly = false;
    bool castsShadow = true;
    std::optional<SceneCamera> camera;
    std::optional<SceneLight> light;
    // Made by the first `setGeometry` and kept from then on, even when the geometry is cleared.
    osg::ref_ptr<osg::Geode> geode;
};

// The cast is unchecked, so the transform must carry a `NodeRecord`; use `isSceneNode` first on
// nodes taken from the graph. Dropping const lets getters and setters share this access.
NodeRecord& nodeRecordOf(const osg::MatrixTransform* transform)
{
    return *static_cast<NodeRecord*>(const_cast<osg::Referenced*>(transform->getUserData()));
}

// Tells stage nodes from the geodes and plain OSG groups around them; null gives false.
bool isSceneNode(const osg::Node* node)
{
    auto* transform = dynamic_cast<const osg::MatrixTransform*>(node);
    return transform && dynamic_cast<const NodeRecord*>(transform->getUserData());
}

double nodeRadians(double degrees) { return degrees * std::numbers::pi / 180; }

} // namespace

double SceneCamera::focalLength() const
{
    // The field of view is what is stored, and the focal length is worked out from it: 60 degrees
    // gives 24 / (2 * tan 30), about 20.8 mm.
    return sensorHeight / (2 * std::tan(nodeRadians(fieldOfView) / 2));
}

void SceneCamera::setFocalLength(double millimetres)
{
    // The inverse of `focalLength`: 24 mm gives 2 * atan(0.5), about 53.1 degrees.
    fieldOfView = 2 * std::atan(sensorHeight / (2 * millimetres)) * 180 / std::numbers::pi;
}

osg::Matrixd SceneCamera::projection(double aspectRatio) const
{
    return osg::Matrixd::perspective(fieldOfView, aspectRatio, zNear, zFar);
}

SceneNode::SceneNode()
    : SceneNode(osg::ref_ptr<osg::MatrixTransform>(new osg::MatrixTransform))
{
    // The record is attached here and not in the wrapping constructor, which takes transforms that
    // already have one and must not reset their state.
    m_transform->setUserData(new NodeRecord);
}

SceneNode::SceneNode(osg::ref_ptr<osg::MatrixTransform> transform)
    : m_transform(std::move(transform))
{
}

SceneNode::SceneNode(const SceneNode& other) = default;
SceneNode& SceneNode::operator=(const SceneNode& other) = default;
SceneNode::~SceneNode() = default;

SceneNode SceneNode::named(const QString& name)
{
    SceneNode node;
    node.setName(name);
    return node;
}

SceneNode SceneNode::of(osg::MatrixTransform* transform)
{
    return SceneNode(osg::ref_ptr<osg::MatrixTransform>(transform));
}

QString SceneNode::name() const { return QString::fromStdString(m_transform->getName()); }
void SceneNode::setName(const QString& name) { m_transform->setName(name.toStdString()); }

osg::Vec3d SceneNode::position() const { return nodeRecordOf(m_transform.get()).position; }
osg::Vec3d SceneNode::eulerAngles() const { return nodeRecordOf(m_transform.get()).eulerAngles; }
osg::Vec3d SceneNode::scale() const { return nodeRecordOf(m_transform.get()).scale; }

void SceneNode::setPosition(const osg::Vec3d& position)
{
    // The record comes first, as `updateMatrix` rebuilds the whole matrix from it.
    nodeRecordOf(m_transform.get()).position = position;
    updateMatrix();
}

void SceneNode::setEulerAngles(const osg::Vec3d& angles)
{
    nodeRecordOf(m_transform.get()).eulerAngles = angles;
    updateMatrix();
}

void SceneNode::setScale(const osg::Vec3d& scale)
{
    nodeRecordOf(m_transform.get()).scale = scale;
    updateMatrix();
}

// Mask 0 is the hidden flag itself. `updateMask` never yields 0 for a shown node, as it clears at
// most two bits.
bool SceneNode::isHidden() const { return m_transform->getNodeMask() == 0; }
void SceneNode::setHidden(bool hidden)
{
    updateMask(hidden);
}
bool SceneNode::isEditorOnly() const
{
    return nodeRecordOf(m_transform.get()).editorOnly;
}

void SceneNode::setEditorOnly(bool editorOnly)
{
    nodeRecordOf(m_transform.get()).editorOnly = editorOnly;
    // `isHidden` reads the mask before it is replaced, so a hidden node stays hidden.
    updateMask(isHidden());
}

bool SceneNode::castsShadow() const
{
    return nodeRecordOf(m_transform.get()).castsShadow;
}

void SceneNode::setCastsShadow(bool castsShadow)
{
    nodeRecordOf(m_transform.get()).castsShadow = castsShadow;
    updateMask(isHidden());
}

void SceneNode::updateMask(bool hidden)
{
    // Starts with all bits, so an ordinary view draws the node. Editor-only leaves 0xFFFFFFFC,
    // casting no shadow leaves 0xFFFFFFFD. OSG stops at a node whose mask fails, so the choice
    // covers everything below it.
    unsigned shown = ~0u;
    if (isEditorOnly())
        shown &= ~(onAirMask | shadowCasterMask);
    if (!castsShadow())
        shown &= ~shadowCasterMask;
    m_transform->setNodeMask(hidden ? 0u : shown);
}

osg::Matrixd SceneNode::localTransform() const { return m_transform->getMatrix(); }

void SceneNode::updateMatrix()
{
    const NodeRecord& record = nodeRecordOf(m_transform.get());
    const osg::Vec3d& angles = record.eulerAngles;
    // OSG multiplies row vectors from the left, so the first rotation applied comes first.
    const osg::Matrixd rotation = osg::Matrixd::rotate(angles.z(), osg::Vec3d(0, 0, 1))
        * osg::Matrixd::rotate(angles.y(), osg::Vec3d(0, 1, 0)) * osg::Matrixd::rotate(angles.x(), osg::Vec3d(1, 0, 0));
    // Scale, then rotation, then translation; another order would scale or turn the position too.
    // With scale 2, a roll of 90 degrees and position (5, 0, 0), the point (1, 0, 0) goes to (2,
    // 0, 0), (0, 2, 0) and then (5, 2, 0).
    m_transform->setMatrix(osg::Matrixd::scale(record.scale) * rotation * osg::Matrixd::translate(record.position));
}

std::vector<SceneNode> SceneNode::children() const
{
    std::vector<SceneNode> result;
    for (unsigned i = 0; i < m_transform->getNumChildren(); ++i) {
        if (isSceneNode(m_transform->getChild(i)))
            result.push_back(of(static_cast<osg::MatrixTransform*>(m_transform->getChild(i))));
    }
    return result;
}

std::optional<SceneNode> SceneNode::parent() const
{
    // A node under plain OSG groups alone counts as having no parent.
    for (unsigned i = 0; i < m_transform->getNumParents(); ++i) {
        if (isSceneNode(m_transform->getParent(i)))
            return of(static_cast<osg::MatrixTransform*>(m_transform->getParent(i)));
    }
    return std::nullopt;
}

void SceneNode::addChild(const SceneNode& child)
{
    // A node has one parent, as in SceneKit.
    SceneNode moved = child;
    // Also takes the child out of plain OSG groups. A child already here moves to the end of the
    // order.
    moved.removeFromParent();
    m_transform->addChild(child.m_transform.get());
}

void SceneNode::removeFromParent()
{
    const osg::ref_ptr<osg::MatrixTransform> keep = m_transform;
    // Each removal shortens the parent list, so index 0 is the next one until none is left.
    while (m_transform->getNumParents() > 0)
        m_transform->getParent(0)->removeChild(m_transform.get());
}

std::optional<SceneNode> SceneNode::childNamed(const QString& name) const
{
    // A child is tested before its own subtree, and that subtree before the next sibling.
    for (const SceneNode& child : children()) {
        if (child.name() == name)
            return child;
        if (auto found = child.childNamed(name))
            return found;
    }
    return std::nullopt;
}

std::optional<SceneGeometry> SceneNode::geometry() const
{
    const auto& geode = nodeRecordOf(m_transform.get()).geode;
    if (!geode || geode->getNumDrawables() == 0)
        return std::nullopt;
    return SceneGeometry::wrapping(geode->getDrawable(0));
}

void SceneNode::setGeometry(const std::optional<SceneGeometry>& geometry)
{
    // A reference to the record's field, so a geode made below is stored there.
    auto& geode = nodeRecordOf(m_transform.get()).geode;
    if (!geode) {
        geode = new osg::Geode;
        // Put in front of the child nodes, so the geometry comes first in traversal whenever it
        // was set.
        m_transform->insertChild(0, geode.get());
    }
    geode->removeDrawables(0, geode->getNumDrawables());
    if (geometry)
        geode->addDrawable(geometry->drawable());
}

// Camera and light are handed out as copies: a change takes effect once it is set again.
std::optional<SceneCamera> SceneNode::camera() const { return nodeRecordOf(m_transform.get()).camera; }
void SceneNode::setCamera(const std::optional<SceneCamera>& camera) { nodeRecordOf(m_transform.get()).camera = camera; }

std::optional<SceneLight> SceneNode::light() const { return nodeRecordOf(m_transform.get()).light; }

// The stage's lighting program reads the lights from the nodes' records.
void SceneNode::setLight(const std::optional<SceneLight>& light)
{
    nodeRecordOf(m_transform.get()).light = light;
}

osg::Matrixd SceneNode::worldTransform() const
{
    // Each path ends with this node, so its own matrix is included. If several paths lead here,
    // the first one counts.
    const auto paths = m_transform->getParentalNodePaths();
    return paths.empty() ? localTransform() : osg::computeLocalToWorld(paths.front());
}

osg::Vec3d SceneNode::worldPosition() const { return osg::Vec3d() * worldTransform(); }

osg::BoundingBox SceneNode::bounds() const
{
    osg::ComputeBoundsVisitor visitor;
    // Visiting the children and not the node keeps its own matrix out of the result. Hidden
    // children are skipped, editor-only ones count, and with nothing to measure the box is
    // invalid.
    for (unsigned i = 0; i < m_transform->getNumChildren(); ++i)
        m_transform->getChild(i)->accept(visitor);
    return visitor.getBoundingBox();
}

void SceneNode::lookAt(const osg::Vec3d& target, const osg::Vec3d& up)
{
    // The world matrix is local times parent, so removing the local part from the left leaves the
    // parent's. The target must be in parent space, where `position` and the angles are given.
    const osg::Matrixd parentToWorld = osg::Matrixd::inverse(localTransform()) * worldTransform();
    const osg::Vec3d localTarget = target * osg::Matrixd::inverse(parentToWorld);
    osg::Vec3d back = position() - localTarget; // the node's +Z
    // A target at the node's own position gives no direction, so the angles stay as they are.
    if (back.normalize() == 0)
        return;
    osg::Vec3d right = up ^ back;
    // Looking straight along `up` leaves no sideways direction, so the X axis stands in.
    if (right.normalize() == 0)
        right = osg::Vec3d(1, 0, 0);
    const osg::Vec3d upward = back ^ right;
    // Columns of the rotation are the node's axes; with R = Rx(pitch) Ry(yaw) Rz(roll) applied to
    // column vectors, R02 = sin(yaw), R12 = -sin(pitch) cos(yaw), R22 = cos(pitch) cos(yaw),
    // R01 = -cos(yaw) sin(roll), R00 = cos(yaw) cos(roll).
    const double yaw = std::asin(std::clamp(back.x(), -1.0, 1.0));
    const double pitch = std::atan2(-back.y(), back.z());
    const double roll = std::atan2(-upward.x(), right.x());
    setEulerAngles({pitch, yaw, roll});
}

} // namespace tessaroy::platform
