// The pointer's gestures alike in both stage viewports, the studio screen's and the workspace's,
// on one real stage: a click on a stage camera's body picks the camera, a drag from the selection
// moves it across the floor, a drag from elsewhere orbits. No GL.
#include "StageVectorExpectations.h"

#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"
#include "Views/VirtualProduction/Viewport/Viewport3DView.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

struct PointerViewports : ::testing::Test {
    studio::VirtualStudioManager stage;
    VirtualProductionState studioState;
    StudioWorkspaceState workspaceState;
    studio::TransformController transform {[] { return false; }};
    Viewport3DView studioViewport {stage, studioState, transform};
    Enhanced3DViewport workspaceViewport {stage, workspaceState};
    std::shared_ptr<studio::StudioObject> wall;
    std::shared_ptr<studio::VirtualCamera> camera;

    // One viewport and its selection.
    struct Viewport {
        const char* name;
        StageGLView& view;
        ObjectSelection& selection;
    };
    std::array<Viewport, 2> viewports()
    {
        return {Viewport {"studio", studioViewport, studioState.selectedObjects},
            Viewport {"workspace", workspaceViewport, workspaceState.selectedObjects}};
    }
    // A drag 100 points right and 100 up goes across the floor in either viewport, for an object
    // or a stage camera alike: right and away from the work camera, at the same height.
    const osg::Vec3d dragTravel {1, 0, -1};

    PointerViewports()
    {
        for (StageGLView* view :
            {static_cast<StageGLView*>(&studioViewport), static_cast<StageGLView*>(&workspaceViewport)})
            view->resize(1600, 900);
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {-3, 2, -2});
        wall = stage.studioObjects->back();
        camera = stage.addCamera(studio::CameraAsset::predefinedCameras().front(), {3, 1, 2});
    }

    static QPointF centreOf(const StageGLView& view, const platform::SceneNode& node)
    {
        const osg::Vec3d at = view.viewpoint().project(node.bounds().center() * node.worldTransform());
        return {at.x(), at.y()};
    }
    static void mouse(StageGLView& view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    static void drag(StageGLView& view, QPointF from, QPointF to)
    {
        mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        mouse(view, QEvent::MouseMove, to, Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    static void click(StageGLView& view, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
};

} // namespace

TEST_F(PointerViewports, ADragFromTheSelectionMovesItByThePointersTravelAndElsewhereOrbits)
{
    for (const Viewport& each : viewports()) {
        SCOPED_TRACE(each.name);
        const osg::Vec3d start = wall->position;
        const float azimuth = each.view.rig().azimuth();
        each.selection = std::set<QUuid> {wall->id};
        const QPointF on = centreOf(each.view, wall->node);
        drag(each.view, on, on + QPointF(100, -100));
        expectNearStageVector(wall->position, start + dragTravel);
        expectNearStageVector(wall->node.position(), wall->position);
        EXPECT_FALSE(transform.isActive);
        EXPECT_FALSE(workspaceViewport.transform().controller().isActive) << "the release confirmed it";
        EXPECT_EQ(each.view.rig().azimuth(), azimuth) << "the view stays";
        EXPECT_EQ(each.selection.get(), std::set<QUuid> {wall->id});

        // From an object that is not selected, the drag is the view's.
        each.selection = std::set<QUuid> {};
        const osg::Vec3d moved = wall->position;
        drag(each.view, centreOf(each.view, wall->node), centreOf(each.view, wall->node) + QPointF(100, 0));
        EXPECT_EQ(wall->position.get(), moved);
        EXPECT_NE(each.view.rig().azimuth(), azimuth);
    }
}

// The body is drawn only in the viewports, yet picked there like any object, and then framed by
// the pointer as a camera chosen in the outliner is.
TEST_F(PointerViewports, AClickOnACamerasBodySelectsTheCameraAndADragMovesIt)
{
    for (const Viewport& each : viewports()) {
        SCOPED_TRACE(each.name);
        each.selection = std::set<QUuid> {wall->id};
        click(each.view, centreOf(each.view, camera->node));
        EXPECT_EQ(each.selection.get(), std::set<QUuid> {camera->id});

        const osg::Vec3d start = camera->position;
        const QPointF on = centreOf(each.view, camera->node);
        drag(each.view, on, on + QPointF(100, -100));
        expectNearStageVector(camera->position, start + dragTravel);
        expectNearStageVector(camera->node.position(), camera->position);
    }
    EXPECT_FALSE(wall->isSelected) << "picking the camera left the wall's outline off";
}

TEST_F(PointerViewports, TheWorkspacesKeysMoveAPickedCameraAndEscapePutsItBack)
{
    const osg::Vec3d start = camera->position;
    click(workspaceViewport, centreOf(workspaceViewport, camera->node));
    ASSERT_EQ(workspaceState.selectedObjects.get(), std::set<QUuid> {camera->id});
    const QPointF from = centreOf(workspaceViewport, camera->node);
    workspaceViewport.transform().enter(TransformMode::move, from);
    mouse(workspaceViewport, QEvent::MouseMove, from + QPointF(100, 0), Qt::NoButton);
    expectNearStageVector(camera->position, start + osg::Vec3d(1, 0, 0));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&workspaceViewport, &escape);
    EXPECT_FALSE(workspaceViewport.transform().isTransforming());
    expectNearStageVector(camera->position, start);
    expectNearStageVector(camera->node.position(), start);
}

// On the studio screen's viewport a plain click picks one, Shift or Ctrl adds to the selection or
// takes out of it, whether the object clicked is selected already or not.
TEST_F(PointerViewports, ClickModifiersInTheStudioViewportAddRemoveOrReplace)
{
    // A second wall beside the first, neither in front of the other.
    stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {9, 2, -2});
    const auto other = stage.studioObjects->back();
    const struct {
        const char* name;
        std::shared_ptr<studio::StudioObject> clicked;
        Qt::KeyboardModifiers modifiers;
        std::set<QUuid> selected;
    } steps[] {
        {"a plain click picks the wall", wall, Qt::NoModifier, {wall->id}},
        {"Shift adds the other", other, Qt::ShiftModifier, {wall->id, other->id}},
        {"Ctrl takes the wall out", wall, Qt::ControlModifier, {other->id}},
        {"Ctrl puts it back", wall, Qt::ControlModifier, {wall->id, other->id}},
        {"Shift takes the other out", other, Qt::ShiftModifier, {wall->id}},
        {"Shift adds it again", other, Qt::ShiftModifier, {wall->id, other->id}},
        {"a plain click on a selected one leaves it alone", other, Qt::NoModifier, {other->id}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const osg::Vec3d at = studioViewport.viewpoint().project(step.clicked->position);
        click(studioViewport, {at.x(), at.y()}, step.modifiers);
        EXPECT_EQ(studioState.selectedObjects.get(), step.selected);
        EXPECT_EQ(wall->isSelected.get(), step.selected.contains(wall->id));
        EXPECT_EQ(other->isSelected.get(), step.selected.contains(other->id));
    }
}
