// The glowing line with two arrowheads that shows the locked world axis through each object
// under transform, or the floor's two during a free drag across it. Gizmos hang under the scene's root, not
// the objects, so they stay aligned with the world whatever an object's rotation; they follow positions only.
#include "Studio/Transform/TransformController.h"

#include "Studio/StudioConsoleText.h"
#include "Platform/Log/Console.h"

#include <osg/MatrixTransform>

#include <numbers>

namespace tessaroy::studio {

namespace {

constexpr double gizmoLineRadius = 0.03;
constexpr double gizmoLineLength = 30;
constexpr double gizmoArrowRadius = 0.15;
constexpr double gizmoArrowLength = 0.5;
// Half the line's length plus half an arrow's, 15 + 0.25, so a cone centred there starts where the
// line ends. Change the lengths and this offset together.
constexpr double gizmoArrowOffset = 15.25;

osg::Vec4 gizmoWithAlpha(osg::Vec4 color, float alpha)
{
    color.a() = alpha;
    return color;
}

} // namespace

// Rebuilds from nothing on each call, so it serves a start, a change of axis and a change of move
// plane alike. The nodes are stored object by object, with an object's axes next to each other;
// updateGizmoPositions depends on that order.
void TransformController::updateAxisGizmos()
{
    clearAxisGizmos();
    if (!isActive)
        return;
    std::vector<TransformAxis> shown {axis};
    // A free transform has no single axis to show, so it gets no gizmo unless it is a move across
    // the floor, which gets x and z.
    if (axis == TransformAxis::free) {
        if (mode != TransformMode::move || m_activeMovePlane != FreeMovePlane::floor)
            return;
        shown = {TransformAxis::x, TransformAxis::z};
    }
    osg::ref_ptr<osg::MatrixTransform> root;
    // The root is locked for the length of this call; if the scene is already gone, no gizmos are
    // made.
    if (!m_scene.lock(root))
        return;
    platform::SceneNode scene = platform::SceneNode::of(root.get());
    for (const auto& object : selectedObjects.get()) {
        for (TransformAxis each : shown) {
            platform::SceneNode gizmo = createAxisGizmo(*object, each);
            scene.addChild(gizmo);
            m_axisGizmoNodes.push_back(gizmo);
        }
    }
}

platform::SceneNode TransformController::createAxisGizmo(
    const StudioObject& object, TransformAxis gizmoAxis) const
{
    const osg::Vec4 axisColor = color(gizmoAxis);
    platform::SceneNode root = platform::SceneNode::named(
        QStringLiteral("transform_gizmo_") + object.id.toString(QUuid::WithoutBraces).toUpper());
    root.setPosition(object.position);
    root.setEditorOnly(true);

    auto lineGeometry = platform::SceneGeometry::cylinder(gizmoLineRadius, gizmoLineLength);
    platform::SceneMaterial lineMaterial;
    lineMaterial.diffuseColor = axisColor;
    lineMaterial.emissionColor = gizmoWithAlpha(axisColor, 0.6f);
    lineMaterial.emissionIntensity = 2.0;
    lineMaterial.transparency = 0.9;
    lineMaterial.isDoubleSided = true;
    lineGeometry.setFirstMaterial(lineMaterial);
    platform::SceneNode line;
    line.setGeometry(lineGeometry);
    constexpr double quarterTurn = std::numbers::pi / 2;
    // An unturned cylinder runs along y. A quarter turn about z lays it along x, and one about x
    // lays it along z.
    switch (gizmoAxis) {
    case TransformAxis::x:
        line.setEulerAngles({0, 0, quarterTurn});
        break;
    case TransformAxis::z:
        line.setEulerAngles({quarterTurn, 0, 0});
        break;
    case TransformAxis::free:
    case TransformAxis::y:
        break;
    }
    root.addChild(line);

    auto arrowGeometry = platform::SceneGeometry::cone(0, gizmoArrowRadius, gizmoArrowLength);
    platform::SceneMaterial arrowMaterial;
    arrowMaterial.diffuseColor = axisColor;
    arrowMaterial.emissionColor = gizmoWithAlpha(axisColor, 0.8f);
    arrowMaterial.emissionIntensity = 2.5;
    arrowGeometry.setFirstMaterial(arrowMaterial);
    platform::SceneNode upper;
    upper.setGeometry(arrowGeometry);
    // The arrows are children of the line, so these offsets run along its own y and turn with it
    // to the chosen axis.
    upper.setPosition({0, gizmoArrowOffset, 0});
    line.addChild(upper);
    platform::SceneNode lower;
    lower.setGeometry(arrowGeometry);
    lower.setPosition({0, -gizmoArrowOffset, 0});
    // Half a turn makes the lower arrow point away from the centre.
    lower.setEulerAngles({std::numbers::pi, 0, 0});
    line.addChild(lower);

    platform::console(QStringLiteral("✨ Created axis gizmo for ") + label(gizmoAxis)
        + QStringLiteral(" at object position ") + consoleVectorText(object.position));
    return root;
}

void TransformController::clearAxisGizmos()
{
    // The scene holds the nodes as well, so emptying the list alone would leave them on show.
    for (auto& gizmo : m_axisGizmoNodes)
        gizmo.removeFromParent();
    m_axisGizmoNodes.clear();
}

void TransformController::updateGizmoPositions()
{
    const Objects& objects = selectedObjects.get();
    if (m_axisGizmoNodes.empty())
        return;
    // The empty check comes first because a remainder by zero is undefined.
    if (objects.empty() || m_axisGizmoNodes.size() % objects.size() != 0) {
        platform::console(QStringLiteral("⚠️ Gizmo count mismatch: %1 gizmos, %2 objects")
                              .arg(m_axisGizmoNodes.size())
                              .arg(objects.size()));
        return;
    }
    // Two objects in a floor drag have four gizmos, so perObject is 2 and gizmos 2 and 3 both
    // follow object 1.
    const std::size_t perObject = m_axisGizmoNodes.size() / objects.size();
    for (std::size_t i = 0; i < m_axisGizmoNodes.size(); ++i) {
        m_axisGizmoNodes[i].setPosition(objects[i / perObject]->position);
        platform::console(QStringLiteral("🎯 Updated gizmo %1 position to match object at ").arg(i)
            + consoleVectorText(objects[i / perObject]->position));
    }
}

} // namespace tessaroy::studio
