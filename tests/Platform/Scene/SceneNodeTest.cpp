/*
 * Exercises the scene graph through its public calls: nodes are built, placed and parented, then
 * checked through the transforms, bounds, hit tests and pixel projections that come out. Expected
 * values are worked out by hand, so a changed axis, sign or multiplication order shows up as a
 * wrong number. Each test builds its own nodes and shares nothing but the two helpers below. Node
 * angles are in radians, while a camera's field of view is in degrees.
 */
#include "Platform/Scene/SceneHitTest.h"
#include "Platform/Scene/SceneNode.h"
#include "Platform/Scene/SceneProjection.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace tessaroy::platform;

namespace {

constexpr double halfTurn = std::numbers::pi;

void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

} // namespace

// The point stands left of the matrix, as OSG's row vectors need, so the scale applies first and
// the position last. In the first case (1, 1, 1) scales to (2, 3, 4) and lands at (12, 23, 34);
// adding the position before scaling would give (22, 63, 124).
TEST(SceneNodeTest, TransformsComposeScaleThenRollYawPitchThenPosition)
{
    struct Case {
        osg::Vec3d angles;
        osg::Vec3d scale;
        osg::Vec3d localPoint;
        osg::Vec3d parentPoint;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        {{halfTurn / 2, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}}, // pitch lifts +Y towards +Z
        {{0, halfTurn / 2, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}}, // yaw turns +Z towards +X
        {{0, 0, halfTurn / 2}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}}, // roll turns +X towards +Y
        // Roll first, then yaw: +X rolls to +Y, which the yaw leaves alone.
        {{0, halfTurn / 2, halfTurn / 2}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        // Yaw first would send +X to -Z and pitch it to +Y; roll first sends it to +Y, pitched to +Z.
        {{halfTurn / 2, 0, halfTurn / 2}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& each : cases) {
        SceneNode node;
        node.setPosition({10, 20, 30});
        node.setEulerAngles(each.angles);
        node.setScale(each.scale);
        expectNear(each.localPoint * node.localTransform(), each.parentPoint + osg::Vec3d(10, 20, 30));
        // A quarter-turn yaw lines up the roll and pitch axes, so many angle triples share one
        // matrix. Getting these exact angles back therefore takes more than decomposing the
        // matrix.
        expectNear(node.eulerAngles(), each.angles);
    }
}

TEST(SceneNodeTest, ChildrenKeepTheirOrderAndOneParent)
{
    // A SceneNode acts as a handle: after addChild(a), the local a reports root as its parent, so
    // it and the child in the tree are the same node.
    SceneNode root = SceneNode::named("root");
    SceneNode a = SceneNode::named("a");
    SceneNode b = SceneNode::named("b");
    SceneNode other;
    // Geometry must not count as a child: root still lists two children below, and none once both
    // have left.
    root.setGeometry(SceneGeometry::plane(1, 1));
    root.addChild(a);
    root.addChild(b);
    ASSERT_EQ(root.children().size(), 2u);
    EXPECT_EQ(root.children()[0].name(), "a");
    EXPECT_EQ(root.children()[1].name(), "b");
    EXPECT_EQ(a.parent(), root);

    // Adding a node that already has a parent moves it, with no removeFromParent() first;
    // otherwise it would sit in two child lists.
    other.addChild(a);
    ASSERT_EQ(root.children().size(), 1u);
    EXPECT_EQ(a.parent(), other);
    b.removeFromParent();
    EXPECT_TRUE(root.children().empty());
    EXPECT_FALSE(b.parent().has_value());
}

TEST(SceneNodeTest, WorldTransformBoundsAndNamesReachThroughTheTree)
{
    SceneNode root;
    SceneNode group = SceneNode::named("group");
    SceneNode screen = SceneNode::named("screen");
    group.setPosition({1, 0, 0});
    group.setEulerAngles({0, halfTurn / 2, 0});
    screen.setPosition({0, 0, 2});
    screen.setGeometry(SceneGeometry::box(2, 4, 6, 0.1));
    root.addChild(group);
    group.addChild(screen);

    // The group's yaw turns the screen's offset (0, 0, 2) into (2, 0, 0), and the group's position
    // adds 1 along X.
    expectNear(screen.worldPosition(), {3, 0, 0});
    EXPECT_EQ(root.childNamed("screen"), screen);
    EXPECT_FALSE(root.childNamed("nothing").has_value());
    // Bounds are in the group's own space: the screen's offset counts, the group's position and
    // yaw don't. The box is 6 long around z = 2, hence -1 to 5; measured in root's space, x would
    // run from 0 to 6 instead of -1 to 1.
    const osg::BoundingBox box = group.bounds();
    EXPECT_NEAR(box.xMin(), -1, 1e-6);
    EXPECT_NEAR(box.yMax(), 2, 1e-6);
    EXPECT_NEAR(box.zMin(), -1, 1e-6);
    EXPECT_NEAR(box.zMax(), 5, 1e-6);
}

TEST(SceneNodeTest, LookAtPointsMinusZAtTheTarget)
{
    // The last two targets have a larger z than the node, so it must turn more than a quarter turn
    // from its initial -Z. None lies straight above or below, where a level right-hand axis would
    // not be determined.
    const osg::Vec3d targets[] = {{0, 0, 0}, {3, 1, -2}, {-4, 5, 6}, {0, -1, 9}};
    for (const osg::Vec3d& target : targets) {
        SceneNode node;
        node.setPosition({0, 2, 5});
        node.lookAt(target);
        osg::Vec3d expected = target - node.position();
        expected.normalize();
        osg::Vec3d forward = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, -1), node.localTransform());
        forward.normalize();
        expectNear(forward, expected, 1e-9);
        const osg::Vec3d right = osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), node.localTransform());
        EXPECT_NEAR(right.y(), 0, 1e-9) << "no roll";
    }
}

TEST(SceneNodeTest, GeometryReadsBackAsBuiltWithItsMaterial)
{
    struct Case {
        SceneGeometry geometry;
        SceneShape expected;
    };
    // The cone takes its top radius first, then the bottom one, which reads back as radius. Fields
    // left out of an expected shape keep SceneShape's defaults.
    const Case cases[] = {
        {SceneGeometry::plane(16, 9), {.kind = SceneShape::Kind::plane, .width = 16, .height = 9}},
        {SceneGeometry::box(5.2, 0.1, 0.05, 0.02),
            {.kind = SceneShape::Kind::box, .width = 5.2, .height = 0.1, .length = 0.05, .chamferRadius = 0.02}},
        {SceneGeometry::cylinder(0.05, 9), {.kind = SceneShape::Kind::cylinder, .height = 9, .radius = 0.05}},
        {SceneGeometry::cone(0.1, 0.3, 1), {.kind = SceneShape::Kind::cone, .height = 1, .radius = 0.3, .topRadius = 0.1}},
        {SceneGeometry::sphere(0.3), {.kind = SceneShape::Kind::sphere, .radius = 0.3}},
        {SceneGeometry::torus(1, 0.1), {.kind = SceneShape::Kind::torus, .ringRadius = 1, .pipeRadius = 0.1}},
        {SceneGeometry::text(QStringLiteral("Nachrichten · 新闻"), 0.1),
            {.kind = SceneShape::Kind::text, .text = QStringLiteral("Nachrichten · 新闻"), .extrusionDepth = 0.1}},
        {SceneGeometry::lines({{0, 0, 0}, {1, 0, 0}}),
            {.kind = SceneShape::Kind::lines, .lineVertices = {{0, 0, 0}, {1, 0, 0}}}},
    };
    for (const Case& each : cases) {
        SceneNode node;
        SceneGeometry geometry = each.geometry;
        SceneMaterial material;
        material.diffuseColor = {1, 0, 0, 1};
        material.metalness = 0.8;
        geometry.setFirstMaterial(material);
        node.setGeometry(geometry);
        ASSERT_TRUE(node.geometry().has_value());
        EXPECT_EQ(node.geometry()->shape(), each.expected);
        ASSERT_EQ(node.geometry()->materials().size(), 1u);
        // Compared exactly, so metalness must survive as a double; a trip through float would
        // change 0.8.
        EXPECT_EQ(node.geometry()->materials()[0].metalness, 0.8);
        EXPECT_EQ(node.geometry()->materials()[0].diffuseColor, osg::Vec4(1, 0, 0, 1));
    }
}

TEST(SceneNodeTest, ShapesSpanTheirSizeAlongSceneKitsAxes)
{
    struct Case {
        SceneGeometry geometry;
        osg::Vec3 size;
    };
    // The torus reaches ring plus pipe radius from its centre, 2 * (1 + 0.25) = 2.5 across X and
    // Z, and is 2 * 0.25 = 0.5 thick along Y.
    const Case cases[] = {
        {SceneGeometry::plane(16, 9), {16, 9, 0}},
        {SceneGeometry::box(1, 2, 3, 0.1), {1, 2, 3}},
        {SceneGeometry::cylinder(0.5, 4), {1, 4, 1}},
        {SceneGeometry::cone(0, 1, 2), {2, 2, 2}},
        {SceneGeometry::torus(1, 0.25), {2.5, 0.5, 2.5}},
    };
    for (const Case& each : cases) {
        SceneNode root;
        SceneNode node;
        node.setGeometry(each.geometry);
        root.addChild(node);
        const osg::BoundingBox box = root.bounds();
        EXPECT_NEAR(box.xMax() - box.xMin(), each.size.x(), 1e-3);
        EXPECT_NEAR(box.yMax() - box.yMin(), each.size.y(), 1e-3);
        EXPECT_NEAR(box.zMax() - box.zMin(), each.size.z(), 1e-3);
    }
}

TEST(SceneNodeTest, HitTestsFindTheNearestVisibleGeometryNode)
{
    SceneNode root;
    SceneNode wall = SceneNode::named("wall");
    SceneNode screen = SceneNode::named("screen");
    SceneNode behind = SceneNode::named("behind");
    screen.setGeometry(SceneGeometry::plane(4, 3));
    behind.setGeometry(SceneGeometry::plane(4, 3));
    behind.setPosition({0, 0, -2});
    wall.setPosition({0, 1.5, 0});
    wall.addChild(screen);
    root.addChild(wall);
    root.addChild(behind);

    // The ray runs from the first point to the second at y = 1.5. It meets the screen at its
    // centre and the other plane exactly on its top edge, which still counts as a hit. The wall
    // has no geometry, so the hit names its child.
    auto hits = hitTest(root, {0, 1.5, 10}, {0, 1.5, -10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node, screen);
    expectNear(hits[0].worldPoint, {0, 1.5, 0}, 1e-5);
    EXPECT_EQ(hits[1].node, behind);

    // Hiding a parent takes its whole subtree out of hit testing, though the screen itself was
    // never hidden.
    wall.setHidden(true);
    hits = hitTest(root, {0, 1.5, 10}, {0, 1.5, -10});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, behind);
    EXPECT_TRUE(hitTest(root, {9, 9, 10}, {9, 9, -10}).empty());
}

TEST(SceneNodeTest, ViewPointsUnprojectOntoTheFloor)
{
    SceneNode camera;
    // The field of view is vertical. The camera looks down by atan(5 / 10), about 26.6 degrees, so
    // a 30-degree half angle lifts the top row just above the horizon. Taken as horizontal, 60
    // degrees would leave that row meeting the floor.
    camera.setCamera(SceneCamera {.fieldOfView = 60, .zNear = 0.1, .zFar = 1000});
    camera.setPosition({0, 5, 10});
    camera.lookAt({0, 0, 0});
    const auto viewpoint = SceneViewpoint::through(camera, 1280, 720);

    const auto centre = viewpoint.floorPoint(640, 360);
    ASSERT_TRUE(centre.has_value());
    expectNear(*centre, {0, 0, 0}, 1e-6);
    // A point projected from the floor comes back where it was.
    const osg::Vec3d onFloor(2.5, 0, -3);
    const osg::Vec3d pixel = viewpoint.project(onFloor);
    const auto back = viewpoint.floorPoint(pixel.x(), pixel.y());
    ASSERT_TRUE(back.has_value());
    expectNear(*back, onFloor, 1e-6);
    EXPECT_LT(viewpoint.project({0, 0, 5}).y(), viewpoint.project({0, 0, -5}).y() + 720) << "y runs down";
    // The nearer floor point appears lower in the picture: about y = 568 against 271 for the
    // farther one.
    EXPECT_GT(viewpoint.project({0, 0, 5}).y(), viewpoint.project({0, 0, -5}).y());

    // Above the horizon the ray meets the floor only behind the eye.
    EXPECT_FALSE(viewpoint.floorPoint(640, 0).has_value());
    // A level camera's centre ray runs parallel to the floor, so the result must be empty rather
    // than a point at infinity.
    SceneNode level;
    level.setCamera(SceneCamera {});
    level.setPosition({0, 2, 0});
    EXPECT_FALSE(SceneViewpoint::through(level, 100, 100).floorPoint(50, 50).has_value());
}

// The expected numbers follow focal length = 12 / tan(field of view / 2): 50 gives 2 * atan(0.24)
// = 26.991 degrees, and 60 degrees gives 20.785. Writing the fieldOfView field directly must show
// in focalLength() too.
TEST(SceneNodeTest, FocalLengthAndFieldOfViewAreOneSetting)
{
    SceneCamera camera;
    camera.setFocalLength(50);
    EXPECT_NEAR(camera.fieldOfView, 26.991, 1e-3);
    EXPECT_NEAR(camera.focalLength(), 50, 1e-9);
    camera.fieldOfView = 60;
    EXPECT_NEAR(camera.focalLength(), 20.785, 1e-3);
}
