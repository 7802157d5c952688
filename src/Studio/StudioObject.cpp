/*
 * Keeps a stage object's observable properties and its scene node in step, and gives the object a
 * wireframe outline for selection and highlighting. Property changes flow to the node through
 * connections made in the constructor; updateFromNode() carries a transform set on the node back.
 * The outline exists only after setupHighlightAfterGeometry(), which measures the node and so must
 * follow its geometry. The flags then show or hide it, and animateHighlight() moves it one drawing
 * at a time.
 */
#include "Studio/StudioObject.h"

#include "Studio/SelectionOutlineAnimation.h"
#include "Studio/StudioColors.h"
#include "Studio/StudioConsoleText.h"

#include "Platform/Log/Console.h"

#include <algorithm>

namespace tessaroy::studio {

namespace {

// Unlike consoleVectorText(), writes no axis labels.
QString studioObjectVectorText(const osg::Vec3d& v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z());
}

} // namespace

StudioObject::StudioObject(QString name, StudioTool type, osg::Vec3d position, osg::Vec3d rotation, osg::Vec3d scale, QUuid id)
    : id(id)
    , name(this, std::move(name))
    , type(this, type)
    , position(this, position)
    , rotation(this, rotation)
    , scale(this, scale)
{
    // Applies the initial values directly, since the handlers below only run on later changes. The
    // this-> is needed because the parameters hide the members of the same names.
    updateNodeTransform();
    m_nodeFollowsObject += this->position.didChange.connect([this](const auto&) { updateNodeTransform(); });
    m_nodeFollowsObject += this->rotation.didChange.connect([this](const auto&) { updateNodeTransform(); });
    m_nodeFollowsObject += this->scale.didChange.connect([this](const auto&) { updateNodeTransform(); });
    m_nodeFollowsObject += isVisible.didChange.connect([this](bool) { updateNodeTransform(); });
}

void StudioObject::updateNodeTransform()
{
    platform::SceneNode target = node;
    target.setPosition(position);
    target.setEulerAngles(rotation);
    target.setScale(scale);
    target.setHidden(!isVisible);
    // Because this runs for every transform or visibility change, each one also restarts the
    // outline's animation clock.
    updateHighlight();
}

void StudioObject::updateFromNode()
{
    // Read all first: each write below puts the whole transform back on the node.
    const osg::Vec3d nodePosition = node.position();
    // Say the node has scale 2 and the object still has 1: assigning position first would put 1
    // back on the node, and a later node.scale() would read 1 and lose the change.
    const osg::Vec3d nodeRotation = node.eulerAngles();
    const osg::Vec3d nodeScale = node.scale();
    const bool nodeHidden = node.isHidden();
    position = nodePosition;
    rotation = nodeRotation;
    scale = nodeScale;
    isVisible = !nodeHidden;
}

void StudioObject::setSelected(bool selected)
{
    isSelected = selected;
    updateHighlight();
}

void StudioObject::setHighlighted(bool highlighted)
{
    isHighlighted = highlighted;
    updateHighlight();
}

// Needs both the camera feed content type and a connected feed id; choosing the type alone is not
// enough.
bool StudioObject::isDisplayingCameraFeed() const
{
    return ledWallContentType.get() == LEDWallContentType::cameraFeed && connectedCameraFeedID->has_value();
}

// Supplies the outline colour. A set piece is green here whatever its subcategory, unlike
// SetPieceAsset::color().
osg::Vec4 StudioObject::colorForObjectType() const
{
    switch (type.get()) {
    case StudioTool::select: return StudioColors::purple;
    case StudioTool::ledWall: return StudioColors::blue;
    case StudioTool::camera: return StudioColors::orange;
    case StudioTool::setPiece: return StudioColors::green;
    case StudioTool::light: return StudioColors::yellow;
    case StudioTool::staging: return StudioColors::systemGray;
    }
    return StudioColors::purple;
}

void StudioObject::setupHighlightAfterGeometry()
{
    // An old outline must not enlarge the new one.
    if (m_highlightNode)
        m_highlightNode->removeFromParent();
    // Bounds are invalid when there is nothing to measure; extent and centre then become zero, and
    // the outline a 0.5 cube.
    const osg::BoundingBox bounds = node.bounds();
    const osg::Vec3 extent = bounds.valid() ? bounds._max - bounds._min : osg::Vec3();
    const osg::Vec3 centre = bounds.valid() ? bounds.center() : osg::Vec3();
    // Adds 0.05 per axis, with 0.5 as the minimum, so thin objects keep a visible box: an extent
    // of 3 x 1.2 x 0.02 gives 3.05 x 1.25 x 0.5.
    const osg::Vec3 size(std::max(0.5f, extent.x() + 0.05f), std::max(0.5f, extent.y() + 0.05f),
        std::max(0.5f, extent.z() + 0.05f));

    auto geometry = platform::SceneGeometry::box(size.x(), size.y(), size.z(), 0.01);
    platform::SceneMaterial material;
    const osg::Vec4 kind = colorForObjectType();
    material.fillMode = platform::SceneMaterial::FillMode::lines;
    material.diffuseColor = kind;
    material.emissionColor = osg::Vec4(kind.r(), kind.g(), kind.b(), 0.8f);
    material.emissionIntensity = 2.0;
    material.isDoubleSided = true;
    material.transparency = 1.0;
    material.multiplyColor = kind;
    material.multiplyIntensity = 1.5;
    geometry.setFirstMaterial(material);

    platform::SceneNode outline = platform::SceneNode::named(
        QStringLiteral("selection_outline_") + id.toString(QUuid::WithoutBraces).toUpper());
    outline.setGeometry(geometry);
    outline.setPosition(centre);
    // Starts hidden whatever the flags say; the next updateHighlight() applies them.
    outline.setHidden(true);
    outline.setEditorOnly(true);
    platform::SceneNode(node).addChild(outline);
    m_highlightNode = outline;

    platform::console(QStringLiteral("✨ Fixed selection outline for ") + name.get());
    platform::console(QStringLiteral("   Node bounds: min=") + studioObjectVectorText(bounds._min)
        + QStringLiteral(", max=") + studioObjectVectorText(bounds._max));
    platform::console(QStringLiteral("   Outline size: ") + studioObjectVectorText(size) + QStringLiteral(", center: ")
        + studioObjectVectorText(centre));
}

void StudioObject::updateHighlight()
{
    // Either flag is enough, so deselecting an object that is still highlighted leaves its outline
    // visible.
    if (m_highlightNode)
        m_highlightNode->setHidden(!(isSelected || isHighlighted));
    // The pulse or glow starts again at the next drawing.
    m_highlightStartSeconds.reset();
    if (isSelected)
        platform::console(QStringLiteral("🌟 SELECTION HIGHLIGHT ACTIVE for ") + name.get());
    platform::console(QStringLiteral("✨ Updated beautiful highlight for ") + name.get() + QStringLiteral(": selected=")
        + consoleFlag(isSelected) + QStringLiteral(", highlighted=") + consoleFlag(isHighlighted));
}

// Returns whether the outline is still moving, so false means no further drawing is needed for it.
bool StudioObject::animateHighlight(double nowSeconds)
{
    if (!m_highlightNode || m_highlightNode->isHidden())
        return false;
    auto geometry = m_highlightNode->geometry();
    if (!geometry || geometry->materials().empty())
        return false;
    platform::SceneMaterial material = geometry->materials().front();
    // The intensity is captured once per start because each drawing overwrites it in the material;
    // rereading it would feed the animation its own output.
    if (!m_highlightStartSeconds) {
        m_highlightStartSeconds = nowSeconds;
        m_highlightStartIntensity = material.emissionIntensity;
    }
    const double since = nowSeconds - *m_highlightStartSeconds;
    // Selection wins when both flags are set. A start at 10.0 and a drawing at 10.25 give 0.25
    // seconds as the input.
    const auto look = isSelected ? SelectionOutlineAnimation::selected(since)
                                 : SelectionOutlineAnimation::highlighted(m_highlightStartIntensity, since);
    material.emissionIntensity = look.emissionIntensity;
    geometry->setFirstMaterial(material);
    m_highlightNode->setScale({look.scale, look.scale, look.scale});
    return SelectionOutlineAnimation::isMoving(isSelected, since);
}

} // namespace tessaroy::studio
