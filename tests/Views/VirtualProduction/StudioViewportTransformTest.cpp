// The pointer's transforms in the virtual production screen's viewport, with the screen's key table
// and a real transform controller on a real stage, wired as the screen wires them: no GL.
#include "StageVectorExpectations.h"

#include "Views/VirtualProduction/KeyboardFeedbackController.h"
#include "Views/VirtualProduction/Viewport/Viewport3DView.h"
#include "Views/VirtualProduction/VirtualProductionKeys.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <numbers>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Sends mouse and key events through the viewport and the key handler to one transform controller,
// then reads the result from the objects on the stage. The fixture joins the parts: the viewport's
// pointerMoved signal tells the key handler where the pointer is, and the handler asks the
// viewport's viewpoint to project stage points. It starts with one LED wall, added and selected.
// The expected values rest on the 1600 by 900 view and the starting viewpoint, so a change to
// either shifts them.
struct StudioViewport : ::testing::Test {
    studio::VirtualStudioManager stage;
    VirtualProductionState state;
    studio::TransformController transform {[] { return false; }};
    KeyboardFeedbackController feedback;
    // The lambda uses viewport, which is declared after keys, so it must not be called before the
    // fixture is fully built.
    VirtualProductionKeys keys {stage, state, transform, feedback, [this](const osg::Vec3d& at) {
                                    const osg::Vec3d shown = viewport.viewpoint().project(at);
                                    return QPointF(shown.x(), shown.y());
                                }};
    Viewport3DView viewport {stage, state, transform};
    std::shared_ptr<studio::StudioObject> wall;
    const osg::Vec3d start {-3, 2, -2};

    StudioViewport()
    {
        viewport.resize(1600, 900);
        // As the screen does: the viewport lies over the whole screen.
        QObject::connect(
            &viewport, &Viewport3DView::pointerMoved, [this](QPointF at) { keys.pointerMoved(at); });
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), start);
        // The wall just added is the last object in the list; the pointer is kept to read its
        // state after each gesture.
        wall = stage.studioObjects->back();
        state.selectedObjects = std::set<QUuid> {wall->id};
    }

    // Takes the middle of the node's local bounds to the world, then to view coordinates. OSG
    // multiplies a point from the left of the matrix. It is worked out afresh at each call, since
    // the wall moves during the tests.
    QPointF centreOfWall() const
    {
        const osg::Vec3d at
            = viewport.viewpoint().project(wall->node.bounds().center() * wall->node.worldTransform());
        return {at.x(), at.y()};
    }
    // Qt reports no button for a move and lists the held ones separately, so button is derived
    // from the type while buttons comes from the caller.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&viewport, &event);
    }
    // Goes by way of the halfway point, so the view sees two moves with the button held before the
    // release.
    void drag(QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // Takes one lower-case letter from a to z: 'g' is 6 after 'a', which gives Qt::Key_G. Any
    // other character would give a wrong key code.
    void type(const QString& letter)
    {
        keys.handle(
            QKeyEvent(QEvent::KeyPress, Qt::Key_A + (letter[0].unicode() - 'a'), Qt::NoModifier, letter));
    }
};

} // namespace

TEST_F(StudioViewport, AfterGThePointerMovesTheSelectionAndAClickOrADragEndsIt)
{
    const QPointF from(800, 450);
    // A move with no button held comes first, so the key handler knows the pointer's place when G
    // starts the transform.
    mouse(QEvent::MouseMove, from, Qt::NoButton);
    type(QStringLiteral("g"));
    EXPECT_EQ(wall->position.get(), start) << "nothing moves before the pointer does";
    mouse(QEvent::MouseMove, from + QPointF(100, -50), Qt::NoButton);
    // 100 pixels right is 1 in x and 50 pixels up is 0.5 in y, as view y grows downward: 0.01 for
    // each pixel.
    expectNearStageVector(wall->position, start + osg::Vec3d(1, 0.5, 0));
    expectNearStageVector(wall->node.position(), start + osg::Vec3d(1, 0.5, 0));
    const float azimuth = viewport.rig().azimuth();

    // A drag goes on moving the objects, not the view, and its release keeps where they are.
    drag(from + QPointF(100, -50), from + QPointF(200, 0));
    EXPECT_FALSE(transform.isActive);
    expectNearStageVector(wall->position, start + osg::Vec3d(2, 0, 0));
    EXPECT_EQ(viewport.rig().azimuth(), azimuth);
    mouse(QEvent::MouseMove, from, Qt::NoButton);
    expectNearStageVector(wall->position, start + osg::Vec3d(2, 0, 0));

    // R turns about the vertical; a context click puts the object back.
    type(QStringLiteral("r"));
    // 60 pixels right from where R began turns by 15 degrees, a quarter of a degree for each
    // pixel.
    mouse(QEvent::MouseMove, from + QPointF(60, 0), Qt::NoButton);
    EXPECT_NEAR(wall->rotation->y(), 15 * std::numbers::pi / 180, 1e-5);
    QContextMenuEvent context(QContextMenuEvent::Mouse, from.toPoint(), viewport.mapToGlobal(from.toPoint()));
    QCoreApplication::sendEvent(&viewport, &context);
    EXPECT_FALSE(transform.isActive);
    // Only the turn is undone; the selection survives the cancel.
    EXPECT_EQ(wall->rotation.get(), osg::Vec3d());
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});
}

TEST_F(StudioViewport, ADragFromASelectedObjectMovesTheSelectionAndElsewhereOrbits)
{
    const float azimuth = viewport.rig().azimuth();
    const QPointF on = centreOfWall();
    drag(on, on + QPointF(100, -100));
    EXPECT_FALSE(transform.isActive);
    // Dragged directly, the object slides along the floor: 100 pixels up becomes -1 in z and y
    // stays, whereas after G the same motion would raise it.
    expectNearStageVector(wall->position, start + osg::Vec3d(1, 0, -1));
    EXPECT_EQ(viewport.rig().azimuth(), azimuth) << "the view stays";
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});

    // A short press and release on it is a click: it stays the only selection and nothing moves.
    drag(centreOfWall(), centreOfWall() + QPointF(2, 0));
    expectNearStageVector(wall->position, start + osg::Vec3d(1, 0, -1));
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});

    // An unselected object or the sky is the view's.
    state.selectedObjects = std::set<QUuid> {};
    drag(centreOfWall(), centreOfWall() + QPointF(100, 0));
    expectNearStageVector(wall->position, start + osg::Vec3d(1, 0, -1));
    EXPECT_NE(viewport.rig().azimuth(), azimuth);
}

TEST_F(StudioViewport, AnAxisKeptFromTheLastTransformHoldsADragOnTheObjectToIt)
{
    type(QStringLiteral("x"));
    // Return ends the transform but leaves the axis at x, and the next drag starts from that
    // setting.
    keys.handle(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    ASSERT_FALSE(transform.isActive);
    ASSERT_EQ(transform.axis.get(), studio::TransformController::TransformAxis::x);
    const QPointF on = centreOfWall();
    drag(on, on + QPointF(100, -100));
    // The free drag would give (1, 0, -1); held to x, the part along z is dropped.
    expectNearStageVector(wall->position, start + osg::Vec3d(1, 0, 0));
    EXPECT_FALSE(transform.isActive);
    EXPECT_TRUE(transform.axisGizmoNodes().empty()) << "the gizmo goes with the drag";
}

TEST_F(StudioViewport, ArrowsNudgeTheSelectionWithoutATransform)
{
    keys.handle(QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    keys.handle(QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    EXPECT_FALSE(transform.isActive);
    // Each press is a step of 0.1, right along x and up along y, applied at once. The feedback
    // shows only the latest press.
    expectNearStageVector(wall->position, start + osg::Vec3d(0.1, 0.1, 0));
    EXPECT_EQ(feedback.currentMessage.get(), QStringLiteral(" Nudge Up (Y+)"));
}

// A stage camera in the selection is framed like any object: moved by G, turned by R, its node
// (and so its picture) with it.
TEST_F(StudioViewport, TheTransformToolsMoveAndTurnASelectedCamera)
{
    // The fixture adds no camera; a new stage already has one.
    const auto camera = stage.virtualCameras->front();
    const osg::Vec3d from = camera->position;
    state.selectedObjects = std::set<QUuid> {camera->id};
    const QPointF at(800, 450);
    mouse(QEvent::MouseMove, at, Qt::NoButton);
    type(QStringLiteral("g"));
    ASSERT_TRUE(transform.isActive);
    mouse(QEvent::MouseMove, at + QPointF(100, -50), Qt::NoButton);
    expectNearStageVector(camera->position, from + osg::Vec3d(1, 0.5, 0));
    expectNearStageVector(camera->node.position(), from + osg::Vec3d(1, 0.5, 0));
    // Return keeps the move, so the later cancel of R undoes only the turn.
    keys.handle(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));

    type(QStringLiteral("r"));
    // G ended at 100 right of at, so this is 60 pixels further along and again 15 degrees.
    mouse(QEvent::MouseMove, at + QPointF(160, -50), Qt::NoButton);
    EXPECT_NEAR(camera->rotation->y(), 15 * std::numbers::pi / 180, 1e-5);
    EXPECT_NEAR(camera->node.eulerAngles().y(), 15 * std::numbers::pi / 180, 1e-5);
    keys.handle(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_NEAR(camera->rotation->y(), 0, 1e-9) << "a cancel puts the camera back too";

    // With an object: both move together.
    state.selectedObjects = std::set<QUuid> {camera->id, wall->id};
    keys.handle(QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    // The nudge comes on top of the kept move, 1 + 0.1 in x, while the wall steps 0.1 from its own
    // start.
    expectNearStageVector(camera->position, from + osg::Vec3d(1.1, 0.5, 0));
    expectNearStageVector(wall->position, start + osg::Vec3d(0.1, 0, 0));
}

TEST_F(StudioViewport, TheObjectUnderTheBarePointerGlows)
{
    mouse(QEvent::MouseMove, centreOfWall(), Qt::NoButton);
    EXPECT_TRUE(wall->isHighlighted);
    ASSERT_TRUE(wall->highlightNode());
    EXPECT_FALSE(wall->highlightNode()->isHidden());
    // Close to the top edge the pointer is off the wall, so the glow ends by moving away.
    mouse(QEvent::MouseMove, QPointF(800, 5), Qt::NoButton);
    EXPECT_FALSE(wall->isHighlighted);
    // The glow is lit again first; otherwise the check after the leave event would pass without
    // it.
    mouse(QEvent::MouseMove, centreOfWall(), Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&viewport, &leave);
    EXPECT_FALSE(wall->isHighlighted) << "leaving the view ends the glow";
}
