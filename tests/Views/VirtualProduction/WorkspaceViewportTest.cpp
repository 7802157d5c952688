// The studio workspace's viewport without a display: its transform keys and the pointer's
// transforms, clicks, zoom and asset drops on a real stage seen through its own camera, the drop
// target laid over it, and the two overlays that follow its notifications. Nothing here draws
// with GL.
#include "Views/VirtualProduction/AlternateViewport/DraggingDestinationView.h"
#include "Views/VirtualProduction/AlternateViewport/DropFeedbackOverlay.h"
#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"
#include "Views/VirtualProduction/AlternateViewport/InteractionDebugOverlay.h"
#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <numbers>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Every interaction notification, in order, with what it carries.
struct InteractionLog {
    std::vector<QString> entries;
    // Declared after the entries, so it is destroyed first, while the vector the observers append
    // to still exists.
    platform::SubscriptionBag subscriptions;

    // The observers hold this pointer, so a log has to stay where it was built. The centre is
    // shared by the whole process, so posts from any source land here, not just those of one
    // viewport.
    InteractionLog()
    {
        namespace Names = platform::NotificationNames;
        for (const QString& name : {Names::dragEntered, Names::dragUpdated, Names::dragExited,
                 Names::transformStarted, Names::transformEnded}) {
            subscriptions += platform::NotificationCenter::shared().addObserver(
                name, [this](const auto& notification) {
                    // Only the transform's start is expected to carry a mode, giving entries such
                    // as "transformStarted Move". A notification without the key yields an empty
                    // string and is logged by its bare name.
                    const QString mode = notification.userInfo.value(ViewportInteraction::modeKey).toString();
                    entries.push_back(mode.isEmpty() ? notification.name : notification.name + u' ' + mode);
                });
        }
    }
};

// The stage and state come before the viewport because its constructor takes both. The log comes
// after it, so it records only what is posted once the viewport exists.
struct WorkspaceStage : ::testing::Test {
    studio::VirtualStudioManager stage;
    StudioWorkspaceState state;
    Enhanced3DViewport viewport {stage, state};
    InteractionLog log;
    std::shared_ptr<studio::StudioObject> wall;

    WorkspaceStage()
    {
        // The widget is never shown, so its size is set by hand for the projection to work with.
        // It makes (800, 450) the middle, and the tests use (800, 5) as a point of empty sky.
        viewport.resize(1600, 900);
        // Several tests compare against this position as the wall's starting place, so changing it
        // means changing their expected numbers too.
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {-3, 2, -2});
        // A new object is appended to the stage's list, so the last one is the wall just added.
        wall = stage.studioObjects->back();
    }

    // Gives the widget point at which a world point appears through the viewport's current camera,
    // so the tests can aim at things without fixed pixels. The projected depth is dropped.
    QPointF onScreen(const osg::Vec3d& point) const
    {
        const osg::Vec3d at = viewport.viewpoint().project(point);
        return {at.x(), at.y()};
    }
    QPointF centreOf(const studio::StudioObject& object) const
    {
        // The bounds are in the node's own space. OSG multiplies a row vector from the left, so
        // the point stands before the matrix that takes it to world space.
        return onScreen(object.node.bounds().center() * object.node.worldTransform());
    }
    // True when the viewport took the key, false when it passed it on.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A key event starts out accepted and a plain widget ignores the keys it has no use for,
        // so the flag afterwards tells whether the viewport took it. Sending it directly needs no
        // keyboard focus.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&viewport, &event);
        return event.isAccepted();
    }
    void movePointer(QPointF to)
    {
        // No button is held, because a running mode follows the bare pointer. The event does not
        // move the real cursor, which a test has to place itself when it matters.
        QMouseEvent event(
            QEvent::MouseMove, to, viewport.mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&viewport, &event);
    }
    void contextClick(QPointF point)
    {
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, point.toPoint(), viewport.mapToGlobal(point.toPoint()));
        QCoreApplication::sendEvent(&viewport, &event);
    }
};

// The form a dragged id must have: upper case and without braces. Qt writes UUIDs in lower case,
// hence the conversion; the drop cases show that the lower-case form is refused.
QString canonicalID(const studio::StudioAsset& asset)
{
    return asset.assetID().toString(QUuid::WithoutBraces).toUpper();
}

// Compares component by component, so a failure names the axis. The default tolerance suits values
// that were only stored; results that went through the projection need a wider one.
void workspaceExpectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// Each row sends one key with the wall selected or nothing selected, and checks three things
// together: whether the key was taken, whether a mode runs afterwards and whether anything was
// posted.
TEST_F(WorkspaceStage, TheTransformKeysAreTakenOrPassedOnByTheirTable)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool selected;
        bool taken;
        bool transformingAfter;
    };
    // G is taken even with nothing selected, though no mode starts, while X, Return and Escape are
    // passed on when no mode runs. Shift or Control does not stop a mode key from working.
    const std::array cases {
        Case {Qt::Key_G, Qt::NoModifier, false, true, false},
        Case {Qt::Key_X, Qt::NoModifier, false, false, false},
        Case {Qt::Key_Return, Qt::NoModifier, false, false, false},
        Case {Qt::Key_Escape, Qt::NoModifier, false, false, false},
        Case {Qt::Key_G, Qt::ShiftModifier, true, true, true},
        Case {Qt::Key_R, Qt::ControlModifier, true, true, true},
        Case {Qt::Key_S, Qt::NoModifier, true, true, true},
        Case {Qt::Key_A, Qt::NoModifier, true, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(QKeySequence(each.key | each.modifiers).toString().toStdString());
        state.selectedObjects = each.selected ? std::set<QUuid> {wall->id} : std::set<QUuid> {};
        // Also drops the end posted by the previous row's confirm, which would otherwise make this
        // row look as if it had announced something.
        log.entries.clear();
        EXPECT_EQ(press(each.key, each.modifiers), each.taken);
        EXPECT_EQ(viewport.transform().isTransforming(), each.transformingAfter);
        EXPECT_EQ(log.entries.empty(), !each.transformingAfter) << "only an entered mode is announced";
        // Ends the mode so that the next row starts with none running; otherwise its key would be
        // judged as part of this one.
        if (viewport.transform().isTransforming())
            viewport.transform().confirm();
    }
}

TEST_F(WorkspaceStage, AxesAreRecordedAndReturnConfirmsWhatTheObjectsBecame)
{
    // A mode key starts something only with a selection, so this has to come before the first
    // press.
    state.selectedObjects = std::set<QUuid> {wall->id};
    ASSERT_TRUE(press(Qt::Key_G));
    EXPECT_EQ(viewport.transform().axis(), Enhanced3DViewport::TransformAxis::free);
    const std::array axes {std::pair {Qt::Key_X, Enhanced3DViewport::TransformAxis::x},
        std::pair {Qt::Key_Y, Enhanced3DViewport::TransformAxis::y},
        std::pair {Qt::Key_Z, Enhanced3DViewport::TransformAxis::z}};
    // Each axis key replaces the one before it, so a single running mode can go through all three.
    for (const auto& [key, axis] : axes) {
        EXPECT_TRUE(press(key));
        EXPECT_EQ(viewport.transform().axis(), axis);
    }
    EXPECT_EQ(wall->position.get(), osg::Vec3d(-3, 2, -2)) << "the mode itself moves nothing";
    // Pressing another mode key switches modes without an end in between: the log below holds two
    // starts and a single end.
    ASSERT_TRUE(press(Qt::Key_R));
    EXPECT_EQ(viewport.transform().axis(), Enhanced3DViewport::TransformAxis::free)
        << "entering again frees the axis";
    EXPECT_EQ(state.transformMode.get(), TransformMode::rotate);
    // Written straight to the object, as confirming keeps whatever values it has by then and does
    // not work them out from the pointer.
    wall->position = osg::Vec3d(1, 2, 3);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_FALSE(viewport.transform().isTransforming());
    EXPECT_EQ(viewport.transform().axis(), Enhanced3DViewport::TransformAxis::free);
    EXPECT_EQ(wall->position.get(), osg::Vec3d(1, 2, 3));
    EXPECT_EQ(state.transformMode.get(), TransformMode::rotate) << "the mode stays after the end";
    EXPECT_EQ(log.entries,
        (std::vector<QString> {"transformStarted Move", "transformStarted Rotate", "transformEnded"}));
    EXPECT_FALSE(press(Qt::Key_Return)) << "with no mode running Return goes on";
    // The unused Return must not post a second end, so the count stays at two starts and one end.
    EXPECT_EQ(log.entries.size(), 3u);
}

TEST_F(WorkspaceStage, EscapePutsBackWhatEachObjectWasWhenTheModeStarted)
{
    stage.addLight(studio::LightAsset::predefinedLights().front(), {2, 3, 0});
    const auto light = stage.studioObjects->back();
    // Set before the mode starts, so that the values to restore include a rotation other than zero
    // and a reset to defaults would be noticed.
    wall->rotation = osg::Vec3d(0, 0.5, 0);
    state.selectedObjects = std::set<QUuid> {wall->id, light->id};
    ASSERT_TRUE(press(Qt::Key_S));
    // All three properties change although the mode is scale, since cancelling restores position,
    // rotation and scale whatever the mode was.
    wall->position = osg::Vec3d(5, 0, 5);
    wall->rotation = osg::Vec3d(1, 1, 1);
    wall->scale = osg::Vec3d(2, 2, 2);
    // One of the objects caught at entry is gone by the time of the cancel, which must still
    // restore the other.
    stage.deleteObject(light);
    // With the selection emptied, the cancel can only work from what was recorded at entry;
    // looking up the current selection would restore nothing.
    state.selectedObjects = std::set<QUuid> {};
    EXPECT_TRUE(viewport.transform().isTransforming()) << "the mode outlives the selection";
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(viewport.transform().isTransforming());
    workspaceExpectNear(wall->position, {-3, 2, -2});
    workspaceExpectNear(wall->rotation, {0, 0.5, 0});
    workspaceExpectNear(wall->scale, {1, 1, 1});
    // The scene node has to follow the restored properties as well, or the picture would keep the
    // abandoned values.
    workspaceExpectNear(wall->node.position(), {-3, 2, -2});
    workspaceExpectNear(wall->node.scale(), {1, 1, 1});
    EXPECT_EQ(log.entries, (std::vector<QString> {"transformStarted Scale", "transformEnded"}));
}

TEST_F(WorkspaceStage, AClickConfirmsAndAContextClickCancelsARunningMode)
{
    state.selectedObjects = std::set<QUuid> {wall->id};
    ASSERT_TRUE(press(Qt::Key_G));
    // Becomes the wall's lasting position once the click confirms, and so the value the second
    // mode has to return to.
    wall->position = osg::Vec3d(0, 2, 0);
    // A click on this patch of sky would normally clear the selection, so finding the wall still
    // selected shows that the running mode used the click up.
    viewport.click({800, 5});
    EXPECT_FALSE(viewport.transform().isTransforming());
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id})
        << "the click confirmed instead of selecting";
    ASSERT_TRUE(press(Qt::Key_G));
    wall->position = osg::Vec3d(4, 2, 0);
    contextClick({800, 5});
    EXPECT_FALSE(viewport.transform().isTransforming());
    // The cancel goes back to the second entry, (0, 2, 0), not to the wall's first position of
    // (-3, 2, -2).
    workspaceExpectNear(wall->position, {0, 2, 0});
    // Two starts and two ends: a confirm and a cancel are announced alike.
    EXPECT_EQ(log.entries.size(), 4u);
}

// The pointer's travel while a mode runs: across the floor, about the vertical or evenly by
// default, along the chosen axis after X, Y or Z, always from the values at entry.
TEST_F(WorkspaceStage, ThePointerMovesRotatesOrScalesTheSelectionFromItsValuesAtEntry)
{
    // One mode with its axis keys, the pointer's travel from where the mode began, and the
    // complete values the wall must have afterwards, including those the mode leaves alone.
    struct Case {
        const char* name;
        std::vector<int> keys;
        QPointF travel; // points: right and down
        osg::Vec3d position;
        osg::Vec3d rotation;
        osg::Vec3d scale;
    };
    const osg::Vec3d start(-3, 2, -2);
    // Rotation goes by a quarter of a degree for each point of sideways travel, so 100 points turn
    // the wall 25 degrees about the vertical.
    const double quarterDegree = 0.25 * std::numbers::pi / 180;
    // A move goes 0.01 units a point: 100 right adds 1 to x, and 50 up takes 0.5 from z on the
    // floor or adds 0.5 to y along that axis. A scale grows by 0.005 a point, 1 + 100 * 0.005 =
    // 1.5. Rotating and scaling ignore the 30 points down.
    const std::array cases {
        Case {"move", {Qt::Key_G}, {100, -50}, {-2, 2, -2.5}, {}, {1, 1, 1}},
        Case {"move along x", {Qt::Key_G, Qt::Key_X}, {100, -50}, {-2, 2, -2}, {}, {1, 1, 1}},
        Case {"move along y", {Qt::Key_G, Qt::Key_Y}, {100, -50}, {-3, 2.5, -2}, {}, {1, 1, 1}},
        Case {"rotate", {Qt::Key_R}, {100, 30}, start, {0, 100 * quarterDegree, 0}, {1, 1, 1}},
        Case {"scale", {Qt::Key_S}, {100, 30}, start, {}, {1.5, 1.5, 1.5}},
    };
    const QPointF from(800, 450);
    state.selectedObjects = std::set<QUuid> {wall->id};
    for (const Case& each : cases) {
        // Each case runs twice from the same start, first cancelled and then kept, so the
        // cancelled run also has to leave the wall exactly as the kept one needs it.
        for (const int end : {Qt::Key_Escape, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(each.name) + (end == Qt::Key_Return ? " kept" : " cancelled"));
            // Travel counts from where the cursor is when the mode starts, and the events sent
            // here never move the real cursor, so it is placed before the keys are pressed.
            QCursor::setPos(viewport.mapToGlobal(from).toPoint());
            for (const int key : each.keys)
                ASSERT_TRUE(press(key));
            EXPECT_EQ(wall->position.get(), start) << "nothing moves before the pointer does";
            // Overshoots to three times the travel and comes back. Values taken from entry give x
            // = 0 and then -2 for the plain move; adding each offset to the last result would end
            // at 1 instead.
            movePointer(from + each.travel * 3);
            movePointer(from + each.travel);
            workspaceExpectNear(wall->position, each.position, 1e-5);
            workspaceExpectNear(wall->rotation, each.rotation, 1e-5);
            workspaceExpectNear(wall->scale, each.scale, 1e-5);
            workspaceExpectNear(wall->node.position(), each.position, 1e-5);
            workspaceExpectNear(wall->node.scale(), each.scale, 1e-5);
            ASSERT_TRUE(press(end));
            // With the mode over, the pointer going back to where it began must change nothing,
            // neither undoing a kept result nor disturbing a restored one.
            movePointer(from);
            if (end == Qt::Key_Escape) {
                // Compared exactly, because a cancel puts back the stored values and does not
                // reverse the arithmetic.
                EXPECT_EQ(wall->position.get(), start);
                EXPECT_EQ(wall->rotation.get(), osg::Vec3d());
                EXPECT_EQ(wall->scale.get(), osg::Vec3d(1, 1, 1));
                workspaceExpectNear(wall->node.position(), start);
            } else {
                workspaceExpectNear(wall->position, each.position, 1e-5);
                workspaceExpectNear(wall->scale, each.scale, 1e-5);
                // A kept result would be the next case's starting point, so the wall is put back
                // by hand; the check before each first move relies on it.
                wall->position = start;
                wall->rotation = osg::Vec3d();
                wall->scale = osg::Vec3d(1, 1, 1);
            }
        }
    }
}

TEST_F(WorkspaceStage, ALockedObjectStaysPutWhileTheRestMove)
{
    stage.addLight(studio::LightAsset::predefinedLights().front(), {2, 3, 0});
    const auto light = stage.studioObjects->back();
    light->isLocked = true;
    // The locked light is in the selection, so the mode starts with both and has to leave it out
    // of the move.
    state.selectedObjects = std::set<QUuid> {wall->id, light->id};
    QCursor::setPos(viewport.mapToGlobal(QPoint(800, 450)));
    ASSERT_TRUE(press(Qt::Key_G));
    movePointer({900, 450});
    // 100 points to the right at 0.01 units each take x from -3 to -2.
    workspaceExpectNear(wall->position, {-2, 2, -2}, 1e-5);
    EXPECT_EQ(light->position.get(), osg::Vec3d(2, 3, 0));
    // Changed while the move still runs, so the next key enters a mode in which no selected object
    // may move.
    state.selectedObjects = std::set<QUuid> {light->id};
    ASSERT_TRUE(press(Qt::Key_G)) << "entering again with only the locked one";
    // The wall is no longer selected, so this travel must not reach it either, although the mode
    // that moved it was never confirmed by a key.
    movePointer({1000, 300});
    EXPECT_EQ(light->position.get(), osg::Vec3d(2, 3, 0));
    workspaceExpectNear(wall->position, {-2, 2, -2}, 1e-5); // the first entry was kept
    EXPECT_TRUE(press(Qt::Key_Return));
}

TEST_F(WorkspaceStage, AClickSelectsOneObjectAtATimeAndAPlacingToolAddsOnTheFloor)
{
    stage.addLight(studio::LightAsset::predefinedLights().front(), {3, 2, -2});
    const auto light = stage.studioObjects->back();
    viewport.click(centreOf(*wall));
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});
    EXPECT_FALSE(wall->isSelected) << "the highlight belongs to the studio screen's selection";
    // Clicking another object replaces the selection and does not add to it.
    viewport.click(centreOf(*light));
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {light->id});
    // A bare stretch of floor in front of both objects; unlike the sky, a floor click leaves the
    // selection alone.
    viewport.click(onScreen({0, 0, 4}));
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {light->id}) << "the floor keeps the selection";
    viewport.click(centreOf(*light));
    EXPECT_TRUE(state.selectedObjects->empty()) << "a selected object clicked again leaves";
    // Selected again because the click before took the light out, and an empty selection could not
    // show that the sky clears it.
    state.selectedObjects = std::set<QUuid> {light->id};
    viewport.click({800, 5});
    EXPECT_TRUE(state.selectedObjects->empty()) << "empty sky clears";

    // With this tool chosen a click adds the first predefined set piece where the pointer's ray
    // meets the floor, and no longer selects.
    state.selectedTool = StudioToolType::setPiece;
    viewport.click(onScreen({1.3, 0, 1.7}));
    const auto& placed = stage.studioObjects->back();
    EXPECT_EQ(placed->name.get(), studio::SetPieceAsset::predefinedPieces().front().name);
    // The point has gone to the screen and back to the floor, so it is compared to a thousandth.
    workspaceExpectNear(placed->position, {1.3, 0, 1.7}, 1e-3);
    const std::size_t count = stage.studioObjects->size();
    viewport.click({800, 5});
    EXPECT_EQ(stage.studioObjects->size(), count) << "nothing is placed where the pointer misses the floor";
}

// Covers the wheel's step both ways, the clamps at either end of the range and a purely sideways
// wheel, then a trackpad pinch.
TEST_F(WorkspaceStage, TheWheelAndPinchesZoomWithinTheirLimits)
{
    struct Case {
        QPoint angleDelta;
        float distanceBefore;
        float distanceAfter;
    };
    // One notch of 120 changes the distance by a tenth: 15 becomes 16.5 or 13.5. The range is 1 to
    // 100, so 99 * 1.1 = 108.9 stops at 100 and 1.05 * 0.9 = 0.945 stops at 1. Sideways turning
    // does nothing.
    const std::array cases {Case {{0, 120}, 15, 16.5f}, Case {{0, -120}, 15, 13.5f}, Case {{0, 120}, 99, 100},
        Case {{0, -120}, 1.05f, 1}, Case {{120, 0}, 15, 15}};
    for (const Case& each : cases) {
        // The rig's zoom multiplies the distance, so the ratio of wanted to current brings it to
        // the case's start whatever the last case left.
        viewport.rig().zoom(each.distanceBefore / viewport.rig().distance());
        QWheelEvent wheel(QPointF(800, 450), viewport.mapToGlobal(QPointF(800, 450)), {}, each.angleDelta,
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&viewport, &wheel);
        EXPECT_NEAR(viewport.rig().distance(), each.distanceAfter, 1e-4);
    }
    viewport.rig().zoom(15 / viewport.rig().distance());
    // A pinch divides the distance by one plus its value, so spreading the fingers by 0.5 brings
    // the camera from 15 to 15 / 1.5 = 10.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
        QPointF(800, 450), QPointF(800, 450), viewport.mapToGlobal(QPointF(800, 450)), 0.5, QPointF(), 0);
    QCoreApplication::sendEvent(&viewport, &pinch);
    EXPECT_NEAR(viewport.rig().distance(), 10, 1e-4);
}

// Text to drop, whether the grid is on, and the outcome; the landing point has meaning only for
// accepted cases.
struct DropCase {
    QString text;
    bool snap;
    bool accepted;
    osg::Vec3d landsAt;
};

std::vector<DropCase> workspaceDropCases()
{
    // The second piece, not the first, so that a drop which ignored the id and took the first one
    // could be told apart by its asset.
    const QString piece = canonicalID(studio::SetPieceAsset::predefinedPieces()[1]);
    // With a grid of 0.5, x = 1.3 is 2.6 steps and rounds to 3, giving 1.5; z = -0.74 is -1.48
    // steps and rounds to -1, giving -0.5. Without snapping the point stays as dropped. The id in
    // lower case, a wall's id and plain text are refused.
    return {{piece, true, true, {1.5, 0, -0.5}}, {piece, false, true, {1.3, 0, -0.74}},
        {piece.toLower(), true, false, {}},
        {canonicalID(studio::LEDWallAsset::predefinedWalls().front()), true, false, {}},
        {QStringLiteral("not an id"), true, false, {}}};
}

// Sends a whole drag of `text` to `target`: in, two moves, and a drop or a leave.
bool dragOnto(QWidget& target, const QString& text, QPointF at, bool drop)
{
    // The drag events only point to this data, so it has to live until the last of them has been
    // delivered.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // Qt sends no moves or drop to a widget that refused the enter, so the helper stops here too.
    if (!enter.isAccepted())
        return false;
    // Two moves make two updates in the log, the last of them at the very point of the drop.
    for (const QPointF point : {at - QPointF(10, 0), at}) {
        QDragMoveEvent move(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &move);
    }
    // A drag that leaves adds nothing, so it returns false just as a refused drop does.
    if (!drop) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&target, &leave);
        return false;
    }
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &dropped);
    // Drop events start out ignored, so this is true only if the handler accepted the drop itself.
    return dropped.isAccepted();
}

// Drops each case's text on `target` at the floor point (1.3, 0, -0.74), with a grid of 0.5.
void expectDropCases(WorkspaceStage& fixture, QWidget& target, const std::function<bool()>& showsDrag)
{
    fixture.state.gridSize = 0.5f;
    // Both overlays exist before the first drag, since they learn of it only through notifications
    // and have to see its start as well as its end.
    const DropFeedbackOverlay feedback;
    const InteractionDebugOverlay debug;
    for (const DropCase& each : workspaceDropCases()) {
        SCOPED_TRACE(each.text.toStdString());
        fixture.state.snapToGrid = each.snap;
        fixture.log.entries.clear();
        // A reference to the stage's own list, so its size after the drop can be compared with the
        // count taken before.
        const auto& objects = fixture.stage.studioObjects;
        const std::size_t before = objects->size();
        EXPECT_EQ(dragOnto(target, each.text, fixture.onScreen({1.3, 0, -0.74}), true), each.accepted);
        EXPECT_FALSE(showsDrag()) << "the drag's look goes whatever the outcome";
        // The same four entries are expected for refused text, because the id is judged at the
        // drop and not while the drag passes over.
        EXPECT_EQ(fixture.log.entries,
            (std::vector<QString> {"dragEntered", "dragUpdated", "dragUpdated", "dragExited"}))
            << "a drop ends the drag, taken or not";
        EXPECT_FALSE(feedback.isDraggingOver()) << "no tint or frame after the drop";
        EXPECT_FALSE(feedback.dropLocation()) << "no marker after the drop";
        EXPECT_FALSE(debug.dragLocation());
        // Stops the remaining cases if the count is off, as the last object would then not be the
        // one this drop added.
        ASSERT_EQ(objects->size(), before + (each.accepted ? 1 : 0));
        if (each.accepted) {
            EXPECT_EQ(objects->back()->type.get(), studio::StudioTool::setPiece);
            workspaceExpectNear(objects->back()->position, each.landsAt, 1e-3);
        }
    }
}

TEST_F(WorkspaceStage, ADropAddsTheSetPieceWhoseIdItCarriesOnTheGrid)
{
    expectDropCases(*this, viewport, [&] { return viewport.isShowingDropBorder(); });
}

TEST_F(WorkspaceStage, ADragThatLeavesClearsTheBorderAndPostsOneExit)
{
    QMimeData data;
    data.setText(QStringLiteral("anything"));
    // Only an enter and a leave are sent, without moves, so the log must hold no update between
    // the two.
    QDragEnterEvent enter(QPoint(800, 600), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&viewport, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "any text may be dragged over";
    EXPECT_TRUE(viewport.isShowingDropBorder());
    // The border is 2 points of the system blue round a clear middle.
    auto* border = viewport.findChild<QFrame*>(QStringLiteral("workspaceViewportDropBorder"));
    ASSERT_TRUE(border);
    const QImage look = border->grab().toImage();
    // Pixel 1 is the inner of the border's two, and pixel 2 is the first one past it. The second
    // is read at half height, clear of the top and bottom edges.
    EXPECT_EQ(look.pixelColor(1, 1), ScreenColors::blue);
    EXPECT_EQ(look.pixelColor(2, look.height() / 2).alpha(), 0);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&viewport, &leave);
    EXPECT_FALSE(viewport.isShowingDropBorder());
    EXPECT_EQ(log.entries, (std::vector<QString> {"dragEntered", "dragExited"}));
}

TEST_F(WorkspaceStage, TheContextMenuHoldsOneDisabledItem)
{
    const auto menu = viewport.contextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "Add Set Piece");
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    EXPECT_FALSE(menu->accessibleName().isEmpty());
}

// The drop target laid over the viewport, as its owner would lay it.
struct DropTargetStage : WorkspaceStage {
    // Destroyed before the base fixture's viewport, and a widget deletes the children it still
    // has. The destructor therefore has to detach the viewport first, or a member would be deleted
    // as if it were on the heap.
    QWidget host;
    // Declared after the host and so destroyed before it, which takes it out of the host's
    // children in time.
    DraggingDestinationView target {&host};

    DropTargetStage()
    {
        host.resize(1600, 900);
        viewport.setParent(&host);
        // The viewport and the target cover the same rectangle, so a point computed for one is
        // valid on the other without conversion.
        viewport.setGeometry(0, 0, 1600, 900);
        target.setGeometry(0, 0, 1600, 900);
        target.setViewport(&viewport);
    }
    // The fixture owns the viewport, not the host.
    ~DropTargetStage() override { viewport.setParent(nullptr); }
};

TEST_F(DropTargetStage, ItDropsSetPiecesThroughTheViewportAndRefusesTheRest)
{
    // Runs the same table as the viewport's own test, with only the receiving widget and the sign
    // of a drag under way exchanged.
    expectDropCases(*this, target, [&] { return target.isDragActive(); });
    target.setViewport(nullptr);
    EXPECT_FALSE(dragOnto(target, workspaceDropCases().front().text, {800, 600}, true))
        << "no viewport, no drop";
}

TEST_F(DropTargetStage, ItIsTintedOnlyWhileADragIsOverItAndPassesClicksToTheViewport)
{
    const QPoint middle(800, 450);
    // Taken before any drag, as the base the tint is blended with and the colour that has to come
    // back.
    const QColor plain = target.grab().toImage().pixelColor(middle);
    QMimeData data;
    data.setText(QStringLiteral("anything"));
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // The system blue at 0.1 over what lies below.
    const QColor tint = target.grab().toImage().pixelColor(middle);
    const QColor blue = ScreenColors::blue;
    // Each channel is nine tenths of what was there and one tenth of the blue; the margin of 2
    // allows for rounding in the blend.
    EXPECT_NEAR(tint.red(), 0.9 * plain.red() + 0.1 * blue.red(), 2);
    EXPECT_NEAR(tint.green(), 0.9 * plain.green() + 0.1 * blue.green(), 2);
    EXPECT_NEAR(tint.blue(), 0.9 * plain.blue() + 0.1 * blue.blue(), 2);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&target, &leave);
    EXPECT_EQ(target.grab().toImage().pixelColor(middle), plain) << "clear once the drag has left";
    // The first drag was logged as well and would spoil the exact sequence expected of the next
    // one.
    log.entries.clear();

    EXPECT_FALSE(dragOnto(target, QStringLiteral("anything"), {800, 600}, false));
    EXPECT_FALSE(target.isDragActive());
    EXPECT_EQ(
        log.entries, (std::vector<QString> {"dragEntered", "dragUpdated", "dragUpdated", "dragExited"}));

    // The click is aimed with the viewport's projection but sent to the target, which has to pass
    // it on at the same position.
    QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, centreOf(*wall).toPoint());
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id}) << "the click reached the viewport";
    QWheelEvent wheel(QPointF(800, 450), target.mapToGlobal(QPointF(800, 450)), {}, {0, 120}, Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&target, &wheel);
    // One notch forwarded once: 15 * 1.1 = 16.5. Handling it twice would give 18.15.
    EXPECT_NEAR(viewport.rig().distance(), 16.5, 1e-4);
    // The wall selected by the forwarded click is what lets this mode start; the key goes straight
    // to the viewport.
    ASSERT_TRUE(press(Qt::Key_G));
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(800, 5), target.mapToGlobal(QPoint(800, 5)));
    QCoreApplication::sendEvent(&target, &context);
    EXPECT_FALSE(viewport.transform().isTransforming())
        << "the context click reached the viewport and cancelled";

    target.setViewport(nullptr);
    // A click on the sky, which would clear the selection if it still reached the viewport.
    QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, QPoint(800, 5));
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id})
        << "without a viewport the click goes nowhere";
}

// Takes a variant where the product's own helper takes a point, so that the tests can also post a
// location of the wrong type.
void postDragUpdated(const QVariant& location)
{
    platform::NotificationCenter::shared().post(
        platform::NotificationNames::dragUpdated, nullptr, {{ViewportInteraction::locationKey, location}});
}

// Renders the whole widget and reads the colour at the middle of one of its parts, so the part is
// seen as it appears in place.
QColor pixelAt(QWidget& widget, QWidget& part)
{
    const QImage picture = widget.grab().toImage();
    return picture.pixelColor(part.mapTo(&widget, part.rect().center()));
}

TEST(DropFeedback, TheTintAndMarkerFollowTheDragNotifications)
{
    DropFeedbackOverlay overlay;
    overlay.resize(400, 300);
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents)) << "pointer input passes through";
    postDragUpdated(QPointF(100, 80));
    EXPECT_FALSE(overlay.isDraggingOver());
    EXPECT_EQ(overlay.dropLocation(), QPointF(100, 80))
        << "an update alone shows the marker without the frame";
    // The frame depends on the enter and the marker on the updates, so from here on both are
    // showing.
    ViewportInteraction::postDragEntered();
    ViewportInteraction::postDragUpdated({200, 150});
    postDragUpdated(QStringLiteral("no point"));
    EXPECT_TRUE(overlay.isDraggingOver());
    EXPECT_EQ(overlay.dropLocation(), QPointF(200, 150)) << "an update without a point changes nothing";

    QImage picture(overlay.size(), QImage::Format_ARGB32);
    // White has every channel at its highest, so any blue laid over it shows as a drop in red, and
    // a stronger blue as a larger one.
    picture.fill(Qt::white);
    overlay.render(&picture);
    const QColor marker = picture.pixelColor(200, 150);
    // Well away from the marker at (200, 150), so only the tint colours this pixel.
    const QColor tint = picture.pixelColor(300, 50);
    EXPECT_LT(marker.red(), tint.red()) << "the marker is a deeper blue than the tint";
    EXPECT_LT(tint.red(), 255) << "the whole viewport is tinted";

    ViewportInteraction::postDragExited();
    EXPECT_FALSE(overlay.isDraggingOver());
    EXPECT_FALSE(overlay.dropLocation());
}

TEST(InteractionDebug, ThePanelShowsWhatIsUnderWayAndTheLastDragLocation)
{
    InteractionDebugOverlay overlay;
    overlay.resize(400, 300);
    // Qt reports a child as visible only when its window is shown, so the visibility checks below
    // would fail without this.
    overlay.show();
    const auto label
        = [&](const char* name) { return overlay.findChild<QLabel*>(QString::fromLatin1(name)); };
    // Each status label has a dot named after it with "Dot" added, as in
    // "interactionDragStatusDot".
    const auto dotColour = [&](const char* name) {
        return pixelAt(overlay, *label((QString::fromLatin1(name) + "Dot").toLatin1().constData()));
    };
    // The dots in the panel's order. The camera's is blue only while neither a drag nor a
    // transform is under way, so the other two decide it.
    const auto expectColours = [&](const QColor& drag, const QColor& transform, const QColor& camera) {
        EXPECT_EQ(dotColour("interactionDragStatus"), drag);
        EXPECT_EQ(dotColour("interactionTransformStatus"), transform);
        EXPECT_EQ(dotColour("interactionCameraStatus"), camera);
    };
    EXPECT_EQ(label("interactionDragStatus")->text(), "Drag & Drop");
    expectColours(ScreenColors::gray, ScreenColors::gray, ScreenColors::blue);
    EXPECT_FALSE(label("interactionDropLocation")->isVisible());

    ViewportInteraction::postDragEntered();
    ViewportInteraction::postTransformStarted(TransformMode::scale);
    expectColours(ScreenColors::green, ScreenColors::orange, ScreenColors::gray);
    // Coordinates are cut towards zero, not rounded: 99.9 shows as 99, -3.2 as -3 where rounding
    // down would give -4, and -0.4 as a plain 0 without a sign.
    const std::array locations {std::pair {QPointF(0.4, 99.9), "Drop: (0, 99)"},
        std::pair {QPointF(120.7, -3.2), "Drop: (120, -3)"}, std::pair {QPointF(-0.4, 5), "Drop: (0, 5)"}};
    for (const auto& [location, text] : locations) {
        ViewportInteraction::postDragUpdated(location);
        EXPECT_EQ(label("interactionDropLocation")->text(), text);
    }
    // A number is no point, so the text of the last valid update has to stay.
    postDragUpdated(42);
    EXPECT_EQ(label("interactionDropLocation")->text(), "Drop: (0, 5)")
        << "an update without a point changes nothing";
    EXPECT_TRUE(label("interactionDropLocation")->isVisible());

    // Ending the transform greys its own dot only; the drag still runs, so the camera's dot stays
    // grey until the exit below.
    ViewportInteraction::postTransformEnded();
    expectColours(ScreenColors::green, ScreenColors::gray, ScreenColors::gray);
    ViewportInteraction::postDragExited();
    expectColours(ScreenColors::gray, ScreenColors::gray, ScreenColors::blue);
    EXPECT_FALSE(label("interactionDropLocation")->isVisible());
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
