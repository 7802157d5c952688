/*
 * Exercises a virtual studio stage through its public interface: each test builds its own manager
 * or object, changes it, then reads back both the object model and the scene graph. The two must
 * agree, so lists such as studioObjects and virtualCameras are checked beside the nodes that stand
 * for their entries. Node shapes are mostly compared as one-line text made by nodeLine and
 * childLines, while transforms that pass through trigonometry are compared with a tolerance. The
 * last test runs the outline's timing functions by themselves first, then through an object that
 * feeds them clock times.
 */
#include "Studio/VirtualStudioManager.h"
#include "Studio/SelectionOutlineAnimation.h"

#include "Platform/Scene/SceneHitTest.h"
#include "SceneNodeLines.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace tessaroy;
using namespace tessaroy::studio;
using platform::SceneNode;
using platform::SceneShape;
using test::childLines;
using test::nodeLine;

namespace {

// The tolerance is absolute and applies to each component separately. EXPECT rather than ASSERT
// lets one failure report all the components that are off.
void expectVectorNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

} // namespace

TEST(VirtualStudioManagerTest, ANewStageHasFloorGridLightAndTheDefaultCamera)
{
    VirtualStudioManager manager;
    EXPECT_TRUE(manager.studioObjects->empty());
    ASSERT_EQ(manager.virtualCameras->size(), 1u);
    const auto camera = manager.virtualCameras->front();
    EXPECT_EQ(camera->name.get(), "Default Cam");
    EXPECT_EQ(camera->position.get(), osg::Vec3d(0, 2, 5));
    EXPECT_EQ(manager.selectedCamera.get(), camera);
    // The default camera is put into selectedCamera directly; isActive is raised only by going
    // through selectCamera, so a fresh stage has a selected camera that is not active.
    EXPECT_FALSE(camera->isActive) << "selected without selectCamera";

    const auto root = manager.scene().children();
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root[0].name(), "Floor");
    EXPECT_EQ(root[0].geometry()->shape().width, 200);
    // A quarter turn back about x carries the node's local z axis onto world y, so what is built
    // in the local xy plane lies flat as the ground.
    expectVectorNear(root[0].eulerAngles(), {-std::numbers::pi / 2, 0, 0});
    EXPECT_EQ(root[1].light()->kind, platform::SceneLight::Kind::ambient);
    EXPECT_EQ(root[1].light()->intensity, 400);
    EXPECT_EQ(root[2], camera->node);
    EXPECT_EQ(camera->node.name(), "Default Cam");
    ASSERT_EQ(camera->node.children().size(), 1u);
    EXPECT_EQ(nodeLine(camera->node.children()[0]), "- box 0.5x0.3x0.8 c0.05 @ 0,0,0");

    const auto floorChildren = root[0].children();
    ASSERT_EQ(floorChildren.size(), 1u);
    const SceneNode grid = floorChildren[0];
    EXPECT_EQ(grid.name(), "Grid");
    const auto& vertices = grid.geometry()->shape().lineVertices;
    // 101 steps from -50 to 50, each giving two lines of two vertices: 101 * 4 = 404. Step i = 0
    // therefore starts at index 50 * 4 = 200.
    ASSERT_EQ(vertices.size(), 404u);
    // The line at x = 0 (i = 0 is the 51st step), in world terms.
    const osg::Matrixd toWorld = grid.worldTransform();
    // The grid hangs under the rotated floor, so its vertices mean nothing in world terms until
    // they pass through worldTransform. OSG multiplies row vectors, hence vector * matrix. The
    // lines end up 0.001 above the floor plane.
    expectVectorNear(osg::Vec3d(vertices[200]) * toWorld, {0, 0.001, -50}, 1e-5);
    expectVectorNear(osg::Vec3d(vertices[201]) * toWorld, {0, 0.001, 50}, 1e-5);
    expectVectorNear(osg::Vec3d(vertices[0]) * toWorld, {-50, 0.001, -50}, 1e-5);
    expectVectorNear(osg::Vec3d(vertices[403]) * toWorld, {50, 0.001, 50}, 1e-5);
}

TEST(VirtualStudioManagerTest, SelectingACameraActivatesOnlyItsId)
{
    VirtualStudioManager manager;
    auto a = std::make_shared<VirtualCamera>("A");
    auto b = std::make_shared<VirtualCamera>("B");
    auto c = std::make_shared<VirtualCamera>("C");
    // Replaces the whole list, so the default camera is no longer in it although selectedCamera
    // still points to it until the next selectCamera.
    manager.virtualCameras = {a, b, c};
    manager.selectCamera(b);
    EXPECT_FALSE(a->isActive);
    EXPECT_TRUE(b->isActive);
    EXPECT_FALSE(c->isActive);
    EXPECT_EQ(manager.selectedCamera.get(), b);

    // A camera outside the list can still be selected. No listed camera matches its id, so all of
    // them, including the formerly active b, are switched off.
    auto elsewhere = std::make_shared<VirtualCamera>("D");
    manager.selectCamera(elsewhere);
    EXPECT_FALSE(a->isActive || b->isActive || c->isActive);
    EXPECT_EQ(manager.selectedCamera.get(), elsewhere);
}

TEST(VirtualStudioManagerTest, LEDWallsBuildScreenFrameAndSupportsBySize)
{
    // The bars are 0.1 thick and sit outside the screen. For 5x3, top and bottom are 5 + 2 * 0.1 =
    // 5.2 long and centred at 3 / 2 + 0.05 = 1.55; the sides keep the screen's height of 3, fit
    // between them and are centred at 5 / 2 + 0.05 = 2.55.
    const QString bars5x3[] = {"screen plane 5x3 @ 0,0,0", "- box 5.2x0.1x0.05 c0.02 @ 0,1.55,0.025",
        "- box 5.2x0.1x0.05 c0.02 @ 0,-1.55,0.025", "- box 0.1x3x0.05 c0.02 @ -2.55,0,0.025",
        "- box 0.1x3x0.05 c0.02 @ 2.55,0,0.025"};
    struct Case {
        double width;
        double height;
        QStringList supports;
    };
    // Supports appear once either side passes its limit: 8x6 still has none, while 8.5x3 and 4x6.5
    // each exceed only one. A support is the wall's height plus 2 long and stands 0.5 beyond the
    // side edge, so 8.5x3 gives h5 at x = 8.5 / 2 + 0.5 = 4.75. Centred at y = -1, it spans -3.5
    // to 1.5: its top is level with the screen's top edge and its foot reaches 2 below the bottom
    // edge.
    const Case cases[] = {
        {5, 3, {}},
        {8, 6, {}},
        {8.5, 3, {"- cylinder r0.05 h5 @ -4.75,-1,-0.3", "- cylinder r0.05 h5 @ 4.75,-1,-0.3"}},
        {4, 6.5, {"- cylinder r0.05 h8.5 @ -2.5,-1,-0.3", "- cylinder r0.05 h8.5 @ 2.5,-1,-0.3"}},
        {10, 7, {"- cylinder r0.05 h9 @ -5.5,-1,-0.3", "- cylinder r0.05 h9 @ 5.5,-1,-0.3"}},
    };
    for (const Case& each : cases) {
        VirtualStudioManager manager;
        manager.addLEDWall(LEDWallAsset("Wall", each.width, each.height, 1920, 1080, 2, 5000), {1, 2, -3});
        ASSERT_EQ(manager.studioObjects->size(), 1u);
        const auto wall = manager.studioObjects->back();
        EXPECT_EQ(wall->name.get(), "Wall");
        EXPECT_EQ(wall->type.get(), StudioTool::ledWall);
        EXPECT_EQ(nodeLine(wall->node), "Wall_ledwall @ 1,2,-3");
        EXPECT_EQ(manager.scene().children().back(), wall->node);

        const auto parts = wall->node.children();
        ASSERT_EQ(parts.size(), 2u) << "group and outline";
        EXPECT_EQ(nodeLine(parts[0]), "Wall_group @ 0,0,0");
        EXPECT_TRUE(parts[1].name().startsWith("selection_outline_"));
        const QStringList lines = childLines(parts[0]);
        // Five lines are the screen and its four bars; the supports follow them. This must be an
        // ASSERT, since the slices below rely on the order and the count.
        ASSERT_EQ(lines.size(), 5 + each.supports.size()) << each.width << "x" << each.height;
        // The exact bar text is written out for the 5x3 wall only; for the other sizes the bars
        // are just counted.
        if (each.width == 5) {
            EXPECT_EQ(lines.mid(0, 5), QStringList(std::begin(bars5x3), std::end(bars5x3)));
        }
        EXPECT_EQ(lines.mid(5), each.supports);
        EXPECT_EQ(wall->screenNode(), parts[0].children()[0]);
    }
}

TEST(VirtualStudioManagerTest, NodesLeadBackToTheirObjectButNotTheStage)
{
    VirtualStudioManager manager;
    manager.addLEDWall(LEDWallAsset::predefinedWalls()[4], {0, 1, 0});
    const auto wall = manager.studioObjects->back();
    // The screen lies two levels below the wall's own node, inside the group, so the lookup has to
    // resolve descendants and not just the node the object holds.
    EXPECT_EQ(manager.getObject(*wall->screenNode()), wall);
    EXPECT_EQ(manager.getObject(*wall->highlightNode()), wall);
    const auto stage = manager.scene().children();
    // Floor, grid and camera body belong to no studio object, so a click on them yields a null
    // pointer rather than some nearby object.
    EXPECT_EQ(manager.getObject(stage[0]), nullptr);
    EXPECT_EQ(manager.getObject(stage[0].children()[0]), nullptr);
    EXPECT_EQ(manager.getObject(manager.selectedCamera.get()->node), nullptr);

    // A click's ray meets the screen, which leads to the wall.
    const auto hits = platform::hitTest(manager.scene(), {0, 1, 10}, {0, 1, -10});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().node.name(), "screen");
    EXPECT_EQ(manager.getObject(hits.front().node), wall);
}

TEST(VirtualStudioManagerTest, DeletingRemovesTheObjectItsNodeAndACamerasCameras)
{
    VirtualStudioManager manager;
    manager.addLEDWall(LEDWallAsset::predefinedWalls()[0], {});
    manager.addLEDWall(LEDWallAsset::predefinedWalls()[1], {});
    // This copy of the shared pointer keeps the wall alive after it leaves the list, so its node
    // can still be inspected and the same object deleted again.
    const auto wall = manager.studioObjects->front();
    const auto stageSize = manager.scene().children().size();
    manager.deleteObject(wall);
    EXPECT_EQ(manager.studioObjects->size(), 1u);
    EXPECT_FALSE(wall->node.parent().has_value());
    EXPECT_EQ(manager.scene().children().size(), stageSize - 1);
    // A second delete of the same object finds nothing and must leave the other wall in place.
    manager.deleteObject(wall);
    EXPECT_EQ(manager.studioObjects->size(), 1u);

    // An object of kind camera and the virtual cameras that share its id.
    auto camera = std::make_shared<VirtualCamera>("Cam");
    // The object takes over the camera's id. That id is the only link between the two, and
    // deleting the object uses it to find the virtual cameras to remove.
    auto cameraObject = std::make_shared<StudioObject>(
        "Cam", StudioTool::camera, osg::Vec3d(), osg::Vec3d(), osg::Vec3d(1, 1, 1), camera->id);
    // The list is copied, extended and assigned back whole, which keeps the default camera in it.
    auto cameras = manager.virtualCameras.get();
    cameras.push_back(camera);
    manager.virtualCameras = cameras;
    // A SceneNode is a handle, so adding a child through this copy changes the manager's own
    // scene.
    SceneNode(manager.scene()).addChild(camera->node);
    manager.studioObjects = {manager.studioObjects->front(), cameraObject};
    // Drops the local owner, leaving the list's element as the one that keeps the object alive
    // while deleteObject works with it.
    cameraObject.reset();
    // The list's own element, as a loop over the objects hands it: the delete replaces that list.
    manager.deleteObject(manager.studioObjects->back());
    // Only the camera with the shared id goes; the default camera has an id of its own and stays.
    EXPECT_EQ(manager.virtualCameras->size(), 1u);
    EXPECT_EQ(manager.virtualCameras->front()->name.get(), "Default Cam");
    EXPECT_FALSE(camera->node.parent().has_value()) << "a deleted camera no longer renders";
}

// What a template may replace without asking: the stage as it was made, and only that.
TEST(VirtualStudioManagerTest, AStageIsAsMadeUntilItHoldsAnObjectOrAnotherCamera)
{
    VirtualStudioManager manager;
    EXPECT_TRUE(manager.isAsMade());
    const auto wall = manager.addLEDWall(LEDWallAsset::predefinedWalls()[0], {});
    EXPECT_FALSE(manager.isAsMade());
    // The answer depends on what the stage holds now, not on whether it was ever touched: removing
    // the only object makes it as made again.
    manager.deleteObject(wall);
    EXPECT_TRUE(manager.isAsMade());
    manager.addCamera(CameraAsset::predefinedCameras().front(), {0, 2, 4});
    EXPECT_FALSE(manager.isAsMade());
    manager.resetStage();
    EXPECT_TRUE(manager.isAsMade()) << "a reset stage is a new one";
    manager.virtualCameras = std::vector<VirtualStudioManager::SharedVirtualCamera>();
    EXPECT_TRUE(manager.isAsMade()) << "no camera at all holds nothing either";
}

TEST(VirtualStudioManagerTest, TheOutlineFitsTheObjectAndShowsWhileSelected)
{
    VirtualStudioManager manager;
    // With its frame the wall measures 0.2 + 2 * 0.1 = 0.4 each way, and the outline's margin of
    // 0.05 brings that to 0.45. That is under the minimum, so the box is raised to 0.5.
    manager.addLEDWall(LEDWallAsset("Small", 0.2, 0.2, 64, 64, 2, 1000), {});
    const auto wall = manager.studioObjects->back();
    const auto outline = *wall->highlightNode();
    EXPECT_EQ(outline.name(), "selection_outline_" + wall->id.toString(QUuid::WithoutBraces).toUpper());
    const auto& box = outline.geometry()->shape();
    EXPECT_NEAR(box.width, 0.5, 1e-6) << "at least half a metre";
    EXPECT_NEAR(box.height, 0.5, 1e-6);
    EXPECT_EQ(box.chamferRadius, 0.01);
    const platform::SceneMaterial& look = outline.geometry()->materials()[0];
    EXPECT_EQ(look.fillMode, platform::SceneMaterial::FillMode::lines);
    // Tinted once more by its kind, so the wireframe reads as the kind's own colour.
    EXPECT_EQ(look.multiplyColor, look.diffuseColor);
    EXPECT_EQ(look.multiplyIntensity, 1.5);
    EXPECT_TRUE(outline.isHidden());

    wall->setSelected(true);
    EXPECT_FALSE(outline.isHidden());
    // Selection and highlight are separate flags and either one shows the outline. It hides again
    // only when both are off.
    wall->setSelected(false);
    wall->setHighlighted(true);
    EXPECT_FALSE(outline.isHidden());
    wall->setHighlighted(false);
    EXPECT_TRUE(outline.isHidden());

    // A rebuild measures without the old outline.
    manager.addLEDWall(LEDWallAsset("Big", 4, 2, 64, 64, 2, 1000), {});
    const auto big = manager.studioObjects->back();
    // Run twice on top of the build done by addLEDWall. If the old outline were measured too, each
    // run would add another 0.05 and the width would drift from 4.25 to 4.35; if it were not
    // removed, the node would have more than two children.
    big->setupHighlightAfterGeometry();
    big->setupHighlightAfterGeometry();
    EXPECT_NEAR(big->highlightNode()->geometry()->shape().width, 4.2 + 0.05, 1e-5);
    EXPECT_EQ(big->node.children().size(), 2u);
}

TEST(VirtualStudioManagerTest, ClicksFindTheFloorPointUnderThem)
{
    VirtualCamera camera("View", {0, 5, 10});
    // The camera looks down by atan(5 / 10), about 26.6 degrees. At 18 mm half the vertical view
    // is atan(12 / 18), about 33.7 degrees, so the top row points some 7 degrees above horizontal.
    // At the default 50 mm the half angle is only about 13.5 degrees and every row would meet the
    // floor.
    camera.focalLength = 18; // wide enough that the top of the view looks over the horizon
    SceneNode(camera.node).lookAt({0, 0, 0});
    const auto view = platform::SceneViewpoint::through(camera.node, 1920, 1080);
    const auto centre = VirtualStudioManager::worldPosition(960, 540, view);
    ASSERT_TRUE(centre.has_value());
    expectVectorNear(*centre, {0, 0, 0}, 1e-6);
    const osg::Vec3d spot(-3, 0, 2);
    // A round trip: a known floor point is projected to its pixel, and that pixel must lead back
    // to the same point. This also covers a spot off the centre, where a mirrored axis would show.
    const osg::Vec3d pixel = view.project(spot);
    expectVectorNear(*VirtualStudioManager::worldPosition(pixel.x(), pixel.y(), view), spot, 1e-6);
    // Pixel rows count down from the top, so y = 0 is the uppermost one. Its ray never comes down
    // to the floor, and the result is empty instead of a point behind the camera.
    EXPECT_FALSE(VirtualStudioManager::worldPosition(960, 0, view).has_value()) << "above the horizon";
}

TEST(VirtualStudioManagerTest, SetPiecesFromAssetsArePrimitivesOfTheirSubcategory)
{
    struct Case {
        SetPieceSubcategory subcategory;
        osg::Vec3d size;
        QStringList lines;
    };
    // A wall's screen stands upright in the piece with its lower edge on the floor point.
    const Case cases[] = {
        {SetPieceSubcategory::furniture, {1, 2, 0.5}, {"Piece box 1x2x0.5 c0.05 @ 1,0,2"}},
        {SetPieceSubcategory::props, {1, 2, 0.5}, {"Piece box 1x2x0.5 c0.05 @ 1,0,2"}},
        {SetPieceSubcategory::lighting, {0.3, 1.2, 0.3}, {"Piece sphere r0.3 @ 1,0,2"}},
        {SetPieceSubcategory::ledWalls, {4, 3, 0.2}, {"Piece @ 1,0,2", "- plane 4x3 @ 0,1.5,0"}},
    };
    for (const Case& each : cases) {
        VirtualStudioManager manager;
        const auto stageSize = manager.scene().children().size();
        manager.addSetPieceFromAsset(SetPieceAsset("Piece", StudioCategory::podcast, each.subcategory, each.size, {}, "cube"), {1, 0, 2});
        ASSERT_EQ(manager.studioObjects->size(), 1u);
        const auto piece = manager.studioObjects->back();
        // Describes the piece without its selection outline, which is also a child of the node. It
        // reads the node afresh on each call, so it can be compared before and after
        // updateNodeTransform.
        const auto shown = [&] {
            QStringList lines {nodeLine(piece->node)};
            for (const auto& child : piece->node.children())
                if (!piece->highlightNode() || child != *piece->highlightNode())
                    lines << nodeLine(child);
            return lines;
        };
        EXPECT_EQ(shown(), each.lines);
        EXPECT_EQ(piece->type.get(), StudioTool::setPiece);
        expectVectorNear(piece->node.eulerAngles(), {});
        expectVectorNear(piece->node.position(), piece->position);
        // What the object holds is what is drawn, so a later transform keeps the piece as it stands.
        piece->updateNodeTransform();
        EXPECT_EQ(shown(), each.lines);
        EXPECT_EQ(manager.scene().children().size(), stageSize + 1);
        if (each.subcategory == SetPieceSubcategory::lighting) {
            EXPECT_NEAR(piece->node.geometry()->shape().radius, 0.3, 1e-9);
        }
    }
}

TEST(VirtualStudioManagerTest, AnObjectAndItsNodeAreOneTransform)
{
    StudioObject object("Box", StudioTool::setPiece, {1, 2, 3}, {0.1, 0.2, 0.3}, {2, 2, 2});
    EXPECT_EQ(object.node.position(), osg::Vec3d(1, 2, 3));
    EXPECT_EQ(object.node.scale(), osg::Vec3d(2, 2, 2));
    // Every write reaches the node at once.
    object.position = osg::Vec3d(5, 0, 0);
    object.rotation = osg::Vec3d(0, 1.5, 0);
    object.scale = osg::Vec3d(3, 3, 3);
    object.isVisible = false;
    EXPECT_EQ(object.node.position(), osg::Vec3d(5, 0, 0));
    EXPECT_NEAR(object.node.eulerAngles().y(), 1.5, 1e-9);
    EXPECT_EQ(object.node.scale(), osg::Vec3d(3, 3, 3));
    EXPECT_TRUE(object.node.isHidden());
    // A node moved directly is read back whole: no write of one part undoes another.
    SceneNode node = object.node;
    node.setPosition({7, 0, 1});
    node.setEulerAngles({0, 1, 0});
    node.setScale({4, 4, 4});
    // Writing any of the object's values pushes to the node, so the node has to be read completely
    // before the first value is stored. Otherwise storing the position could push the old scale of
    // 3 back, and 3 would then be read instead of 4.
    object.updateFromNode();
    EXPECT_EQ(object.position.get(), osg::Vec3d(7, 0, 1));
    EXPECT_NEAR(object.rotation->y(), 1, 1e-9);
    EXPECT_EQ(object.scale.get(), osg::Vec3d(4, 4, 4));
    EXPECT_EQ(object.node.scale(), osg::Vec3d(4, 4, 4));
    EXPECT_FALSE(object.isVisible);
}

TEST(VirtualStudioManagerTest, ACamerasFocalLengthIsItsLens)
{
    VirtualCamera camera("Lens");
    EXPECT_NEAR(camera.node.camera()->focalLength(), 50, 1e-9);
    EXPECT_EQ(camera.node.camera()->zNear, 0.1);
    EXPECT_EQ(camera.node.camera()->zFar, 1000);
    camera.focalLength = 85;
    EXPECT_NEAR(camera.node.camera()->focalLength(), 85, 1e-9);
    // The field of view is vertical and in degrees, with 12 as half the image height in
    // millimetres: 2 * atan(12 / 85) is about 16.1 degrees.
    EXPECT_NEAR(camera.node.camera()->fieldOfView, 2 * std::atan(12.0 / 85) * 180 / std::numbers::pi, 1e-9);
}

TEST(VirtualStudioManagerTest, CatalogCamerasJoinTheStageWithTheirLens)
{
    VirtualStudioManager manager;
    const auto selected = manager.selectedCamera.get();
    manager.addCamera(CameraAsset::predefinedCameras()[2], {1, 1.6, 4});
    // Catalog cameras go into virtualCameras alone; unlike walls and set pieces they get no studio
    // object.
    EXPECT_TRUE(manager.studioObjects->empty());
    ASSERT_EQ(manager.virtualCameras->size(), 2u);
    const auto camera = manager.virtualCameras->back();
    EXPECT_EQ(camera->name.get(), "Close Up");
    EXPECT_EQ(camera->focalLength.get(), 85);
    EXPECT_NEAR(camera->node.camera()->focalLength(), 85, 1e-9) << "one value";
    EXPECT_FALSE(camera->isActive);
    // Adding a camera must not take over the view: the earlier selection stays and the new camera
    // is inactive.
    EXPECT_EQ(manager.selectedCamera.get(), selected);
    EXPECT_EQ(manager.scene().children().back(), camera->node);
}

TEST(SelectionOutline, ASelectedOutlinePulsesAndAHighlightedOneGlowsAndHolds)
{
    using Look = SelectionOutlineAnimation::Look;
    struct Case {
        double seconds;
        Look selected;
    };
    // Out in 0.8 s and back in 0.8 s, eased: half way at 0.4 s, at rest at the ends.
    const Case cases[] = {{0, {1.5, 1}}, {0.4, {2.75, 1.015}}, {0.8, {4.0, 1.03}}, {1.2, {2.75, 1.015}},
        {1.6, {1.5, 1}}, {2.4, {4.0, 1.03}}};
    for (const Case& each : cases) {
        const Look look = SelectionOutlineAnimation::selected(each.seconds);
        EXPECT_NEAR(look.emissionIntensity, each.selected.emissionIntensity, 1e-9) << each.seconds;
        EXPECT_NEAR(look.scale, each.selected.scale, 1e-9) << each.seconds;
    }
    // The glow starts from the given intensity and rises by 0.5 here, half of it after 0.1 s, then
    // stays. The scale remains 1 throughout, unlike in the pulse.
    EXPECT_EQ(SelectionOutlineAnimation::highlighted(2.0, 0), (Look {2.0, 1}));
    EXPECT_NEAR(SelectionOutlineAnimation::highlighted(2.0, 0.1).emissionIntensity, 2.25, 1e-9);
    EXPECT_EQ(SelectionOutlineAnimation::highlighted(2.0, 5), (Look {2.5, 1})) << "held";

    // On an object: shown and moving while selected, and again from the start after any change.
    VirtualStudioManager manager;
    manager.addSetPieceFromAsset(SetPieceAsset::predefinedPieces().front(), {});
    const auto piece = manager.studioObjects->front();
    EXPECT_FALSE(piece->animateHighlight(10)) << "nothing shown, nothing moves";
    piece->setSelected(true);
    // The argument is a running clock, not elapsed time. The first call after a change marks the
    // start, so 10 is the pulse's zero and 10.8 is 0.8 s into it, at the peak. The result tells
    // whether the outline is still moving.
    EXPECT_TRUE(piece->animateHighlight(10));
    EXPECT_TRUE(piece->animateHighlight(10.8));
    const auto outline = *piece->highlightNode();
    EXPECT_NEAR(outline.geometry()->materials().front().emissionIntensity, 4.0, 1e-9);
    EXPECT_NEAR(outline.scale().x(), 1.03, 1e-9);
    piece->setSelected(false);
    piece->setHighlighted(true);
    // Switching from selected to highlighted restarts the timing, making 20 the new zero. By 20.5
    // the rise is over, so the call returns false, yet it still has to write the final look: 2.5,
    // and a scale of 1 in place of the pulse's 1.03.
    EXPECT_TRUE(piece->animateHighlight(20));
    EXPECT_FALSE(piece->animateHighlight(20.5)) << "the glow holds still";
    EXPECT_NEAR(outline.geometry()->materials().front().emissionIntensity, 2.5, 1e-9);
    EXPECT_NEAR(outline.scale().x(), 1, 1e-9);
}
