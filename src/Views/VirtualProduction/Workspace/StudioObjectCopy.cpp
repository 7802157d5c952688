/*
 * Rebuilds a studio object under a new identity. copiedStudioObject makes the object from the
 * source's current values, then objectCopyContent walks the source's node tree and recreates it
 * below the new node, with objectCopyGeometry making each part's geometry. The outline comes last,
 * because it depends on the finished parts.
 */
#include "Views/VirtualProduction/Workspace/StudioObjectCopy.h"

#include "Studio/StudioObject.h"

namespace tessaroy::views {

namespace {

using platform::SceneGeometry;
using platform::SceneShape;

// Makes new geometry from the dimensions recorded in the shape instead of handing over the
// source's own. Each kind reads only its own fields: a cone with top radius 0, radius 1 and height
// 2 becomes cone(0, 1, 2). Lines leave the switch and are built after it, as would a kind that has
// no case here.
SceneGeometry objectCopyGeometry(const SceneGeometry& source)
{
    const SceneShape& shape = source.shape();
    SceneGeometry copy = [&] {
        switch (shape.kind) {
        case SceneShape::Kind::plane: return SceneGeometry::plane(shape.width, shape.height);
        case SceneShape::Kind::box: return SceneGeometry::box(shape.width, shape.height, shape.length, shape.chamferRadius);
        case SceneShape::Kind::cylinder: return SceneGeometry::cylinder(shape.radius, shape.height);
        case SceneShape::Kind::cone: return SceneGeometry::cone(shape.topRadius, shape.radius, shape.height);
        case SceneShape::Kind::sphere: return SceneGeometry::sphere(shape.radius);
        case SceneShape::Kind::torus: return SceneGeometry::torus(shape.ringRadius, shape.pipeRadius);
        case SceneShape::Kind::text: return SceneGeometry::text(shape.text, shape.extrusionDepth);
        case SceneShape::Kind::lines: break;
        }
        return SceneGeometry::lines(shape.lineVertices);
    }();
    // The factories take dimensions or text only, so the materials have to be set separately.
    copy.setMaterials(source.materials());
    return copy;
}

// The source's selection outline is not copied: the copy builds its own around its parts.
bool objectCopyIsOutline(const platform::SceneNode& node)
{
    // Matches by name prefix alone: a child named this way is left out together with everything
    // below it.
    return node.name().startsWith(QStringLiteral("selection_outline_"));
}

// The target is passed by value but acts as a handle: what is set on it reaches the caller's node.
// Its own name and placement are the caller's task, done by the constructor for the root and by
// the loop below for each child.
void objectCopyContent(const platform::SceneNode& source, platform::SceneNode target)
{
    if (const auto geometry = source.geometry())
        target.setGeometry(objectCopyGeometry(*geometry));
    target.setLight(source.light());
    for (const platform::SceneNode& child : source.children()) {
        if (objectCopyIsOutline(child))
            continue;
        // Placement is copied as it stands, since the part hangs under the same parent in the
        // copy: a child at (0, 2, 0) keeps (0, 2, 0) wherever the copy is put.
        platform::SceneNode part = platform::SceneNode::named(child.name());
        part.setPosition(child.position());
        part.setEulerAngles(child.eulerAngles());
        part.setScale(child.scale());
        part.setHidden(child.isHidden());
        part.setCastsShadow(child.castsShadow());
        objectCopyContent(child, part);
        target.addChild(part);
    }
}

} // namespace

std::shared_ptr<studio::StudioObject> copiedStudioObject(
    const studio::StudioObject& source, const QString& name, const osg::Vec3d& position)
{
    auto copy = std::make_shared<studio::StudioObject>(
        name, source.type.get(), position, source.rotation.get(), source.scale.get());
    // The copy is saved as what it was copied from, so it comes back after a reopen.
    copy->catalogEntry = source.catalogEntry;
    objectCopyContent(source.node, copy->node);
    // Has to follow the copying of the content; before it, the node has no parts to outline.
    copy->setupHighlightAfterGeometry();
    return copy;
}

} // namespace tessaroy::views
