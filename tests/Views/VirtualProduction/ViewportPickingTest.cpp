// Clicks, placements and drops in the studio viewport, through the scene layer's hit tests on a
// real stage seen by the viewport's own camera: no GL.
#include "Views/VirtualProduction/Viewport/ViewportCameraRig.h"
#include "Views/VirtualProduction/Viewport/ViewportPicking.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Members are built in declaration order: the rig needs the stage's scene, and on teardown it goes
// before the stage does. The constructor puts a wall on the left and a speaker on the right, apart
// enough to be clicked separately, and the selection starts empty.
struct PickingStage : ::testing::Test {
    studio::VirtualStudioManager stage;
    ViewportCameraRig rig {stage.scene()};
    ObjectSelection selection {std::set<QUuid> {}};
    std::shared_ptr<studio::StudioObject> wall;
    std::shared_ptr<studio::StudioObject> piece;

    PickingStage()
    {
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {-3, 2, -2});
        // A new object goes to the end of the list, so back() is the one just added. The shared
        // pointer is copied, so the tests can keep using it whatever happens to the list.
        wall = stage.studioObjects->back();
        const auto& pieces = studio::SetPieceAsset::predefinedPieces();
        const auto speaker = std::ranges::find_if(pieces, [](const auto& each) { return each.name.contains(u"Speaker"); });
        stage.addSetPiece(*speaker, {4, 0, 0});
        piece = stage.studioObjects->back();
    }

    // Built anew on each call, so it follows the rig's present pose. The 1600 by 900 size fixes
    // the screen points used in the tests: x = 800 is the middle column.
    platform::SceneViewpoint view() const { return platform::SceneViewpoint::through(rig.cameraNode(), 1600, 900); }
    QPointF onScreen(const osg::Vec3d& point) const
    {
        const osg::Vec3d at = view().project(point);
        return {at.x(), at.y()};
    }
    QPointF centreOf(const studio::StudioObject& object) const
    {
        // The bounds are in the node's own space. OSG takes the point on the left of the matrix,
        // which carries the centre into the scene before it is projected.
        return onScreen(object.node.bounds().center() * object.node.worldTransform());
    }
};


// The last argument of selectAt is the toggle. The steps build on each other: pick the wall, add
// the piece, take the wall out, then replace the rest with a plain click. The isSelected flags of
// the objects must follow the set.
TEST_F(PickingStage, AClickSelectsTheObjectUnderItAndAToggleAddsOrRemovesIt)
{
    selectAt(stage, selection, view(), centreOf(*wall), false);
    EXPECT_EQ(selection.get(), std::set<QUuid> {wall->id});
    EXPECT_TRUE(wall->isSelected);

    selectAt(stage, selection, view(), centreOf(*piece), true);
    // The extra parentheses keep the comma between the two ids from splitting the macro's
    // arguments.
    EXPECT_EQ(selection.get(), (std::set<QUuid> {wall->id, piece->id}));
    selectAt(stage, selection, view(), centreOf(*wall), true);
    EXPECT_EQ(selection.get(), std::set<QUuid> {piece->id});
    EXPECT_FALSE(wall->isSelected);

    selectAt(stage, selection, view(), centreOf(*wall), false);
    EXPECT_EQ(selection.get(), std::set<QUuid> {wall->id}) << "a plain click leaves only the clicked object";
    EXPECT_FALSE(piece->isSelected);
}

TEST_F(PickingStage, TheFloorKeepsTheSelectionAndEmptySkyClearsIt)
{
    selectAt(stage, selection, view(), centreOf(*wall), false);
    // A floor point nearer the camera than either object. Hitting the floor differs from hitting
    // nothing, which is tried next near the top edge of the view.
    selectAt(stage, selection, view(), onScreen({0, 0, 3}), false);
    EXPECT_EQ(selection.get(), std::set<QUuid> {wall->id}) << "the floor belongs to no object";
    selectAt(stage, selection, view(), {800, 5}, true);
    EXPECT_EQ(selection.get(), std::set<QUuid> {wall->id}) << "a toggle on nothing keeps the selection";
    selectAt(stage, selection, view(), {800, 5}, false);
    EXPECT_TRUE(selection->empty());
    EXPECT_FALSE(wall->isSelected);
}

TEST_F(PickingStage, HiddenObjectsAreLookedThrough)
{
    wall->isVisible = false;
    // The hit test works on scene nodes, so the object's node is updated before the click.
    wall->updateNodeTransform();
    selectAt(stage, selection, view(), centreOf(*wall), false);
    EXPECT_TRUE(selection->empty());
    EXPECT_EQ(objectUnder(stage, view(), centreOf(*piece)), piece);
}

TEST_F(PickingStage, PlacingPutsTheToolsFirstEntryOnTheSnappedFloorPoint)
{
    // The point lies 0.1 past the halves, so small projection errors can't tip the rounding: 1.6
    // goes to 2 and -2.6 to -3. Rounding also removes those errors, hence the 1e-6 below, while
    // the loose point needs 1e-3.
    const auto at = placementPoint(view(), onScreen({1.6, 0, -2.6}), true, 1.0);
    ASSERT_TRUE(at);
    stage.addObject(studio::StudioTool::ledWall, *at);
    const auto& placed = stage.studioObjects->back();
    EXPECT_EQ(placed->name.get(), studio::LEDWallAsset::predefinedWalls().front().name);
    EXPECT_NEAR(placed->position->x(), 2, 1e-6);
    EXPECT_NEAR(placed->position->z(), -3, 1e-6);
    EXPECT_TRUE(selection->empty()) << "nothing becomes selected";

    const auto loose = placementPoint(view(), onScreen({1.5, 0, -2.5}), false, 1.0);
    EXPECT_NEAR(loose->x(), 1.5, 1e-3);
    EXPECT_NEAR(loose->z(), -2.5, 1e-3);
    EXPECT_FALSE(placementPoint(view(), {800, 5}, true, 1.0)) << "no floor under the sky: nothing is placed";
}

TEST(ViewportSnapping, HalvesGoAwayFromZeroAndHeightStays)
{
    struct Case {
        osg::Vec3d point;
        double grid;
        osg::Vec3d snapped;
    };
    // Rounding is done in grid steps: with a grid of 0.5, 1.2 is 2.4 steps and goes to 2 steps =
    // 1, and 0.74 is 1.48 steps and goes to 0.5. The halves -0.5 and -2.5 go to -1 and -3, not
    // towards zero.
    const std::array cases {Case {{1.5, 0.7, -2.5}, 1, {2, 0.7, -3}}, Case {{0.4, 0, 1.6}, 1, {0, 0, 2}},
        Case {{-0.5, 0, 2.5}, 1, {-1, 0, 3}}, Case {{1.2, 0, 0.74}, 0.5, {1, 0, 0.5}}};
    for (const Case& each : cases) {
        const osg::Vec3d snapped = snapToGridPosition(each.point, each.grid);
        EXPECT_NEAR(snapped.x(), each.snapped.x(), 1e-6);
        EXPECT_NEAR(snapped.y(), each.snapped.y(), 1e-6);
        EXPECT_NEAR(snapped.z(), each.snapped.z(), 1e-6);
    }
}

TEST_F(PickingStage, ADropAddsTheCatalogEntryWhoseIdItCarriesExactly)
{
    // The second entry, not the first, so that falling back to the catalog's first wall would not
    // pass.
    const auto& entry = studio::LEDWallAsset::predefinedWalls()[1];
    // The accepted form is upper case without braces. The same id in lower case or with a leading
    // space is refused, and a refusal adds nothing to the stage.
    const QString id = entry.id.toString(QUuid::WithoutBraces).toUpper();
    const std::size_t before = stage.studioObjects->size();
    EXPECT_FALSE(placeAsset(stage, id.toLower(), {0, 0, 0}));
    EXPECT_FALSE(placeAsset(stage, QStringLiteral(" ") + id, {0, 0, 0}));
    EXPECT_FALSE(placeAsset(stage, QStringLiteral("not an asset"), {0, 0, 0}));
    EXPECT_EQ(stage.studioObjects->size(), before);
    ASSERT_TRUE(placeAsset(stage, id, {3, 0, -2}));
    EXPECT_EQ(stage.studioObjects->back()->name.get(), entry.name);

    const auto& light = studio::LightAsset::predefinedLights().front();
    ASSERT_TRUE(placeAsset(stage, light.id.toString(QUuid::WithoutBraces).toUpper(), {0, 3, 0}));
    EXPECT_EQ(stage.studioObjects->back()->type.get(), studio::StudioTool::light);

    const auto& camera = studio::CameraAsset::predefinedCameras().front();
    const std::size_t cameras = stage.virtualCameras->size();
    ASSERT_TRUE(placeAsset(stage, camera.id.toString(QUuid::WithoutBraces).toUpper(), {1, 0, 1}));
    EXPECT_EQ(stage.virtualCameras->size(), cameras + 1) << "a camera is a stage camera, not an object";
    // The two are the wall and the light; the camera went to the stage's own list.
    EXPECT_EQ(stage.studioObjects->size(), before + 2);
}

TEST_F(PickingStage, SelectAllTakesEveryObjectAndDeselectAllNone)
{
    // A lock does not keep an object out of the selection.
    piece->isLocked = true;
    selectAll(stage, selection);
    EXPECT_EQ(selection->size(), stage.studioObjects->size());
    EXPECT_TRUE(piece->isSelected);
    deselectAll(stage, selection);
    EXPECT_TRUE(selection->empty());
    EXPECT_FALSE(wall->isSelected);
}

} // namespace
