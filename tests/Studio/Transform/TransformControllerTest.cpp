/*
 * Drives the transform controller through key, cursor, nudge, distance and mouse transforms and
 * checks the pose that results. Each transform goes through a start, which records the objects'
 * poses, then updates worked out from that record, then a confirm or a cancel. Most cases sit in
 * one table and read the first object afterwards; the later tests look at the readout, locked
 * objects, the axis gizmos and the press, drag and release sequence. Positions are in metres,
 * stored rotations in radians and cursor positions in points, with y growing downwards.
 */
#include "Studio/Transform/TransformController.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace tessaroy;
using namespace tessaroy::studio;
using Mode = TransformController::TransformMode;
using Axis = TransformController::TransformAxis;
using Nudge = TransformController::NudgeDirection;

namespace {

// One degree in radians: dividing a stored rotation by it gives the degrees the table is written
// in.
constexpr double degrees = std::numbers::pi / 180;

// The trace names the quantity compared, as the three checks inside would otherwise report the
// same place for each caller.
void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x(), expected.x(), 1e-5);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-5);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-5);
}

// A stage root, two objects on it and a controller whose Shift key the test holds.
struct TransformStage {
    platform::SceneNode root;
    bool shift = false;
    // The callback captures this stage and reads the flag each time it is asked, so a test can
    // press or release Shift in the middle of a transform. A copied or moved stage would go on
    // reading the original's flag, so stages are built in place and stay there.
    TransformController controller {[this] { return shift; }};
    // The uneven x of 0.2 makes it visible whether snapping rounds the final position or just the
    // distance moved.
    std::shared_ptr<StudioObject> first = std::make_shared<StudioObject>(QStringLiteral("Desk"),
        StudioTool::setPiece, osg::Vec3d(0.2, 0, 1), osg::Vec3d(), osg::Vec3d(1, 1, 1));
    // Starts at scale 2, unlike the first, so a scale that is set outright can be told from one
    // multiplied onto the object's own.
    std::shared_ptr<StudioObject> second = std::make_shared<StudioObject>(QStringLiteral("Chair"),
        StudioTool::setPiece, osg::Vec3d(-1, 0, 0), osg::Vec3d(), osg::Vec3d(2, 2, 2));

    TransformStage()
    {
        root.addChild(first->node);
        root.addChild(second->node);
    }
    // The order counts: the readout follows the first object, and gizmos and refusal names come in
    // this order as well.
    TransformController::Objects both() const { return {first, second}; }
    // Starts at the origin, so the cursor positions passed to later updates are at the same time
    // the travel since the start.
    void start(Mode mode) { controller.startTransform(mode, both(), {0, 0}, root); }
    // Looks at the root's direct children alone and tells gizmos from objects by the name prefix,
    // so each gizmo counts once whatever it is made of.
    std::size_t gizmosInScene() const
    {
        std::size_t count = 0;
        for (const auto& child : root.children())
            count += child.name().startsWith(QStringLiteral("transform_gizmo_")) ? 1 : 0;
        return count;
    }
};

// One scenario and the pose it must leave on the first object. All three parts are checked each
// time, so a case also shows that a move does not turn or scale, and the other way round.
struct TransformCase {
    const char* name;
    std::function<void(TransformStage&)> act;
    osg::Vec3d position; // of the first object, from (0.2, 0, 1)
    osg::Vec3d rotationDegrees; // from zero
    osg::Vec3d scale; // from one
};

} // namespace

TEST(TransformControllerTest, KeysCursorAndEndingsGiveTheirTransforms)
{
    const std::vector<TransformCase> cases {
        {"move free follows the cursor",
            [](auto& s) {
                s.start(Mode::move);
                // A point is worth 0.01 m and upwards is negative on screen, so 100 right and 50
                // up add 1 to x and 0.5 to y.
                s.controller.updateTransformWithMouse({100, -50});
            },
            {1.2, 0.5, 1}, {}, {1, 1, 1}},
        {"move free on the floor plane: up goes away, the height stays",
            [](auto& s) {
                s.controller.setFreeMovePlane(TransformController::FreeMovePlane::floor);
                s.start(Mode::move);
                // The same travel as above, but on the floor the 50 points up take 0.5 off z, from
                // 1 to 0.5, and y is left alone.
                s.controller.updateTransformWithMouse({100, -50});
            },
            {1.2, 0, 0.5}, {}, {1, 1, 1}},
        {"move along z takes horizontal travel only",
            [](auto& s) {
                s.start(Mode::move);
                s.controller.setAxis(Axis::z);
                // With z locked, the 100 points sideways become 1 m along z and the vertical
                // travel is dropped.
                s.controller.updateTransformWithMouse({100, -50});
            },
            {0.2, 0, 2}, {}, {1, 1, 1}},
        {"back at the start point is exactly the start",
            [](auto& s) {
                s.start(Mode::move);
                s.controller.updateTransformWithMouse({70, 30});
                // Updates are worked out from the recorded start and not from the last pose, so
                // coming back leaves no leftover from the detour.
                s.controller.updateTransformWithMouse({0, 0});
            },
            {0.2, 0, 1}, {}, {1, 1, 1}},
        {"move with Shift snaps to the metre grid",
            [](auto& s) {
                s.start(Mode::move);
                s.shift = true;
                s.controller.setAxis(Axis::x);
                // The position is what snaps: 0.2 + 1.3 = 1.5, which rounds to 2. Snapping the
                // travel would have given 0.2 + 1 = 1.2.
                s.controller.updateTransformWithMouse({130, 0});
            },
            {2, 0, 1}, {}, {1, 1, 1}},
        {"rotate 60 points turns 15 degrees about y",
            [](auto& s) {
                s.start(Mode::rotate);
                // A quarter of a degree per point, so 60 points make 15 degrees. Free rotation
                // turns about y and ignores the 40 points of vertical travel.
                s.controller.updateTransformWithMouse({60, 40});
            },
            {0.2, 0, 1}, {0, 15, 0}, {1, 1, 1}},
        {"rotate snapped: 20 points give 0",
            [](auto& s) {
                s.start(Mode::rotate);
                s.shift = true;
                // 20 points are 5 degrees, less than half of the 15 degree step, so the angle
                // falls back to 0.
                s.controller.updateTransformWithMouse({20, 0});
            },
            {0.2, 0, 1}, {0, 0, 0}, {1, 1, 1}},
        {"rotate snapped: 30 points round half away to 15",
            [](auto& s) {
                s.start(Mode::rotate);
                s.shift = true;
                // 30 points are 7.5 degrees, exactly half a step, which goes up to 15; the next
                // case shows the same tie going to -15 on the other side.
                s.controller.updateTransformWithMouse({30, 0});
            },
            {0.2, 0, 1}, {0, 15, 0}, {1, 1, 1}},
        {"rotate snapped: -30 points give -15",
            [](auto& s) {
                s.start(Mode::rotate);
                s.shift = true;
                s.controller.updateTransformWithMouse({-30, 0});
            },
            {0.2, 0, 1}, {0, -15, 0}, {1, 1, 1}},
        {"rotate snapped about x: 90 points give 30",
            [](auto& s) {
                s.start(Mode::rotate);
                s.controller.setAxis(Axis::x);
                s.shift = true;
                // 90 points are 22.5 degrees, one and a half steps, and the tie again rounds away
                // from zero to 30.
                s.controller.updateTransformWithMouse({90, 0});
            },
            {0.2, 0, 1}, {30, 0, 0}, {1, 1, 1}},
        {"releasing Shift returns to the raw angle",
            [](auto& s) {
                s.start(Mode::rotate);
                s.shift = true;
                s.controller.updateTransformWithMouse({20, 0});
                s.shift = false;
                // Shift is read anew on each update, and the snapped result was not stored as a
                // new base, so the same cursor position now gives the plain 5 degrees.
                s.controller.updateTransformWithMouse({20, 0});
            },
            {0.2, 0, 1}, {0, 5, 0}, {1, 1, 1}},
        {"scale 200 points doubles",
            [](auto& s) {
                s.start(Mode::scale);
                // Each point adds 0.005 to the factor, so 200 points give 1 + 1 = 2 on all three
                // axes.
                s.controller.updateTransformWithMouse({200, 0});
            },
            {0.2, 0, 1}, {}, {2, 2, 2}},
        {"scale along y changes y only",
            [](auto& s) {
                s.start(Mode::scale);
                s.controller.setAxis(Axis::y);
                s.controller.updateTransformWithMouse({200, 0});
            },
            {0.2, 0, 1}, {}, {1, 2, 1}},
        {"scale never falls below 0.05",
            [](auto& s) {
                s.start(Mode::scale);
                // The sum would be 1 - 2.5 = -1.5; the lower limit keeps the object from vanishing
                // or turning inside out.
                s.controller.updateTransformWithMouse({-500, 0});
            },
            {0.2, 0, 1}, {}, {0.05, 0.05, 0.05}},
        {"scale with Shift snaps to tenths",
            [](auto& s) {
                s.start(Mode::scale);
                s.shift = true;
                // 123 points give a factor of 1.615, which snaps to 1.6.
                s.controller.updateTransformWithMouse({123, 0});
            },
            {0.2, 0, 1}, {}, {1.6, 1.6, 1.6}},
        {"two nudges up then confirm keep them",
            [](auto& s) {
                s.start(Mode::move);
                s.controller.nudgeObjects(Nudge::up);
                s.controller.nudgeObjects(Nudge::up);
                // Each nudge is 0.1 m, and the second one adds to the first rather than starting
                // over from the recorded pose.
                s.controller.confirmTransform();
            },
            {0.2, 0.2, 1}, {}, {1, 1, 1}},
        {"two nudges up then cancel restore the start",
            [](auto& s) {
                s.start(Mode::move);
                s.controller.nudgeObjects(Nudge::up);
                s.controller.nudgeObjects(Nudge::up);
                // Cancelling goes back to the pose recorded at the start, so it takes back nudges
                // as well as cursor travel.
                s.controller.cancelTransform();
            },
            {0.2, 0, 1}, {}, {1, 1, 1}},
        {"x lock blocks up and down",
            [](auto& s) {
                s.start(Mode::move);
                s.controller.setAxis(Axis::x);
                s.controller.nudgeObjects(Nudge::up);
                // The upward nudge is blocked by the x lock, while this one lies along x and takes
                // 0.2 to 0.3.
                s.controller.nudgeObjects(Nudge::right);
            },
            {0.3, 0, 1}, {}, {1, 1, 1}},
        {"z lock turns up into z",
            [](auto& s) {
                s.start(Mode::move);
                s.controller.setAxis(Axis::z);
                // Up adds 0.1 to z here because the locked axis has no vertical part; the nudge to
                // the left after it has no effect.
                s.controller.nudgeObjects(Nudge::up);
                s.controller.nudgeObjects(Nudge::left);
            },
            {0.2, 0, 1.1}, {}, {1, 1, 1}},
        {"y lock blocks sideways and depth",
            [](auto& s) {
                s.start(Mode::move);
                s.controller.setAxis(Axis::y);
                for (auto d : {Nudge::left, Nudge::right, Nudge::forward, Nudge::backward})
                    s.controller.nudgeObjects(d);
            },
            {0.2, 0, 1}, {}, {1, 1, 1}},
        {"free nudges move their own components",
            [](auto& s) {
                s.start(Mode::move);
                // Backward takes 0.1 off z, and the nudge after it takes 0.1 off x, each leaving
                // the other component alone.
                s.controller.nudgeObjects(Nudge::backward);
                s.controller.nudgeObjects(Nudge::left);
            },
            {0.1, 0, 0.9}, {}, {1, 1, 1}},
        {"a nudge in rotate mode moves",
            [](auto& s) {
                s.start(Mode::rotate);
                // Nudges change the position whatever the mode, as long as a transform is running.
                s.controller.nudgeObjects(Nudge::right);
            },
            {0.3, 0, 1}, {}, {1, 1, 1}},
        {"a nudge without a transform does nothing", [](auto& s) { s.controller.nudgeObjects(Nudge::right); },
            {0.2, 0, 1}, {}, {1, 1, 1}},
        {"cancel restores rotation and scale",
            [](auto& s) {
                s.start(Mode::rotate);
                s.controller.updateTransformWithMouse({60, 0});
                // Starting again while the rotation still runs records the pose as it is now. The
                // cancel below therefore goes back to 15 degrees and not to the 0 from before the
                // first start.
                s.start(Mode::scale);
                s.controller.cancelTransform();
            },
            {0.2, 0, 1}, {0, 15, 0}, {1, 1, 1}},
        {"distance: half way back to the centre halves",
            [](auto& s) {
                s.controller.startDistanceBasedScaling(s.both(), {10, 10}, {-90, 10}, s.root);
                // The pointer starts 100 points from the centre and ends 50 from it, and the scale
                // is the ratio of the two, 50 / 100.
                s.controller.updateDistanceBasedScaling({-40, 10});
            },
            {0.2, 0, 1}, {}, {0.5, 0.5, 0.5}},
        {"distance: a first move near the start stays near the start scale",
            [](auto& s) {
                s.controller.startDistanceBasedScaling(s.both(), {0, 0}, {-100, 0}, s.root);
                // The factor is 103 / 100, so there is no jump when the pointer first moves.
                s.controller.updateDistanceBasedScaling({3, 0});
            },
            {0.2, 0, 1}, {}, {1.03, 1.03, 1.03}},
        {"distance within 10 points of the centre gives a tenth",
            [](auto& s) {
                s.controller.startDistanceBasedScaling(s.both(), {0, 0}, {-100, 0}, s.root);
                // The pointer is 3 and 4 points off the centre, so 5 away. The ratio of 0.05 is
                // raised to the lower limit of 0.1, which differs from the 0.05 of cursor scaling.
                s.controller.updateDistanceBasedScaling({-97, 4});
            },
            {0.2, 0, 1}, {}, {0.1, 0.1, 0.1}},
        {"distance along y scales y only",
            [](auto& s) {
                s.controller.startDistanceBasedScaling(s.both(), {0, 0}, {-100, 0}, s.root);
                s.controller.setAxis(Axis::y);
                // The distance of 250 against 100 gives 2.5, applied to the locked axis alone.
                s.controller.updateDistanceBasedScaling({150, 0});
            },
            {0.2, 0, 1}, {}, {1, 2.5, 1}},
        {"distance cancel restores scales, nudges stay",
            [](auto& s) {
                s.controller.startDistanceBasedScaling(s.both(), {0, 0}, {-100, 0}, s.root);
                s.controller.updateDistanceBasedScaling({250, 0});
                s.controller.nudgeObjects(Nudge::up);
                // Unlike cancelTransform, this puts back the scales and leaves positions alone, so
                // the 0.1 m nudge remains.
                s.controller.cancelDistanceScaling();
            },
            {0.2, 0.1, 1}, {}, {1, 1, 1}},
        {"distance confirm keeps the last scale",
            [](auto& s) {
                s.controller.startDistanceBasedScaling(s.both(), {0, 0}, {-100, 0}, s.root);
                s.controller.updateDistanceBasedScaling({150, 0});
                s.controller.confirmDistanceScaling();
                // An update after the confirm has to be ignored; the scale stays at the 250 / 100
                // it had when it was confirmed.
                s.controller.updateDistanceBasedScaling({0, 50});
            },
            {0.2, 0, 1}, {}, {2.5, 2.5, 2.5}},
        {"host mouse rotate: 100 points turn 90 degrees",
            [](auto& s) {
                s.controller.startMouseTransform(Mode::rotate, s.both(), {50, 50}, s.root);
                // This path turns 0.9 degrees per point, faster than the quarter degree of the
                // cursor path, and does not use the vertical travel either.
                s.controller.updateMouseTransform({150, 0});
            },
            {0.2, 0, 1}, {0, 90, 0}, {1, 1, 1}},
        {"host mouse scale: 100 points left give 0.1",
            [](auto& s) {
                s.controller.startMouseTransform(Mode::scale, s.both(), {0, 0}, s.root);
                // The cursor path would make 0.5 of the same travel; the mouse path reaches 0.1
                // within these 100 points.
                s.controller.updateMouseTransform({-100, 0});
            },
            {0.2, 0, 1}, {}, {0.1, 0.1, 0.1}},
        {"host mouse keeps the axis: y moves only y",
            [](auto& s) {
                // The axis is set before the start and must outlast it. startTransform, by
                // contrast, sets the axis back to free, which is why the cases using it lock the
                // axis afterwards.
                s.controller.setAxis(Axis::y);
                s.controller.startMouseTransform(Mode::move, s.both(), {0, 0}, s.root);
                s.controller.updateMouseTransform({100, -100});
            },
            {0.2, 1, 1}, {}, {1, 1, 1}},
        {"a drag goes across the floor whatever the free plane: the height stays",
            [](auto& s) {
                s.controller.startFloorDrag(s.both(), {0, 0}, s.root);
                // Dragging down the screen brings the objects nearer along z, so 100 points each
                // way add 1 to x and 1 to z while y stays at 0.
                s.controller.updateMouseTransform({100, 100});
            },
            {1.2, 0, 2}, {}, {1, 1, 1}},
        {"after a drag the keys' free move is upright again",
            [](auto& s) {
                s.controller.startFloorDrag(s.both(), {0, 0}, s.root);
                s.controller.confirmTransform();
                // The floor plane belongs to the drag alone: a later free move turns 50 points up
                // into 0.5 m of height again, not into depth.
                s.start(Mode::move);
                s.controller.updateTransformWithMouse({100, -50});
            },
            {1.2, 0.5, 1}, {}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own stage, as axis, mode, selection and free plane otherwise carry
        // over from one transform to the next.
        TransformStage stage;
        c.act(stage);
        expectNear(stage.first->position, c.position, "position");
        expectNear(stage.first->rotation.get() / degrees, c.rotationDegrees, "rotation");
        expectNear(stage.first->scale, c.scale, "scale");
        // The node always shows what the object holds.
        expectNear(stage.first->node.position(), stage.first->position, "node position");
        expectNear(stage.first->node.scale(), stage.first->scale, "node scale");
    }
}

TEST(TransformControllerTest, DistanceScalingFollowsThePointersDistanceFromTheCentreInEveryDirection)
{
    // The selection's centre shows at (200, 200). A pointer that starts 150 points out measures from
    // the centre; one that starts nearer measures from 100 points behind it, so it is never more
    // sensitive than one 100 points out.
    const QPointF centre(200, 200);
    // From 150 points out the factor is the plain ratio: ending 300 away gives 2 and ending 75
    // away gives 0.5. From 5 points out the reference moves to x = 105, so 215 is 110 away and
    // gives 1.1. A start on the centre has no direction of its own; the last case shows the
    // reference then lying to the left.
    const struct {
        const char* name;
        QPointF start, to;
        double factor;
    } cases[] {
        {"right, away", {350, 200}, {500, 200}, 2},
        {"right, back", {350, 200}, {275, 200}, 0.5},
        {"left, away", {50, 200}, {-100, 200}, 2},
        {"up, away", {200, 50}, {200, -100}, 2},
        {"up, back", {200, 50}, {200, 125}, 0.5},
        {"down, away", {200, 350}, {200, 500}, 2},
        {"down, back", {200, 350}, {200, 275}, 0.5},
        {"still at the start", {200, 350}, {200, 350}, 1},
        {"across to the other side", {200, 350}, {200, 50}, 1},
        {"onto the centre: never below a tenth", {350, 200}, {200, 200}, 0.1},
        {"50 points out, 50 further", {250, 200}, {300, 200}, 1.5},
        {"5 points out, 10 further", {205, 200}, {215, 200}, 1.1},
        {"started on the centre: 1 at the start", {200, 200}, {200, 200}, 1},
        {"started on the centre, then 20 away", {200, 200}, {220, 200}, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransformStage stage;
        stage.controller.startDistanceBasedScaling(stage.both(), c.start, centre, stage.root);
        stage.controller.updateDistanceBasedScaling(c.to);
        expectNear(stage.first->scale, osg::Vec3d(1, 1, 1) * c.factor, "first scale");
        // The second object starts at 2, so a factor of 1.5 must take it to 3: each object is
        // multiplied from its own recorded scale.
        expectNear(stage.second->scale, osg::Vec3d(2, 2, 2) * c.factor, "second scale");
    }
}

TEST(TransformControllerTest, TheReadoutFollowsTheFirstObjectAndTheSnapAngle)
{
    TransformStage stage;
    stage.controller.setAxis(Axis::x);
    stage.start(Mode::rotate);
    EXPECT_TRUE(stage.controller.isActive);
    // The lock on x set before the start is gone, so a keyed transform begins free whatever axis
    // was chosen earlier.
    EXPECT_EQ(stage.controller.axis.get(), Axis::free);
    expectNear(stage.controller.currentValues->position, {0.2, 0, 1}, "start position");
    expectNear(stage.controller.currentValues->delta, {}, "start delta");

    stage.shift = true;
    // 50 points are 12.5 degrees, nearer to 15 than to 0. The readout gives the snapped angle in
    // degrees although the object stores radians.
    stage.controller.updateTransformWithMouse({50, 0});
    EXPECT_TRUE(stage.controller.isSnapMode);
    ASSERT_TRUE(stage.controller.currentValues->snapAngle.has_value());
    EXPECT_FLOAT_EQ(*stage.controller.currentValues->snapAngle, 15);
    stage.controller.nudgeObjects(Nudge::right);
    // The delta is the change of position since the start, so it shows the nudge even while the
    // mode is rotate.
    expectNear(stage.controller.currentValues->delta, {0.1, 0, 0}, "delta after a nudge");

    stage.controller.confirmTransform();
    EXPECT_FALSE(stage.controller.isActive);
    // Confirming ends the transform but keeps the mode and the selection, which a later press on
    // an object depends on.
    EXPECT_EQ(stage.controller.mode.get(), Mode::rotate);
    EXPECT_EQ(stage.controller.selectedObjects->size(), 2u);
}

TEST(TransformControllerTest, AnEmptyStartChangesNothing)
{
    TransformStage stage;
    stage.controller.startTransform(Mode::scale, {}, {0, 0}, stage.root);
    stage.controller.startDistanceBasedScaling({}, {0, 0}, {0, 0}, stage.root);
    EXPECT_FALSE(stage.controller.isActive);
    EXPECT_FALSE(stage.controller.isDistanceScaling);
    // The mode is still move although scale was asked for, so an empty selection has to be turned
    // away before the start writes any state.
    EXPECT_EQ(stage.controller.mode.get(), Mode::move);
    EXPECT_TRUE(stage.controller.selectedObjects->empty());
    EXPECT_EQ(stage.controller.currentValues.get(), TransformController::TransformValues {});
}

TEST(TransformControllerTest, LockedObjectsStayAndTheRefusalSaysWhy)
{
    TransformStage stage;
    stage.second->isLocked = true;
    stage.start(Mode::move);
    // A locked object in the selection does not hold up the others; it is left out of the
    // transform and named in the refusal.
    stage.controller.updateTransformWithMouse({100, 0});
    expectNear(stage.first->position, {1.2, 0, 1}, "unlocked moves");
    expectNear(stage.second->position, {-1, 0, 0}, "locked stays");
    EXPECT_EQ(stage.controller.refusal.get(), QStringLiteral("Locked, so not transformed: Chair"));
    stage.controller.confirmTransform();

    stage.first->isLocked = true;
    // With nothing left to transform the start does not take place, and the refusal lists the
    // names in the order of the selection.
    stage.start(Mode::rotate);
    EXPECT_FALSE(stage.controller.isActive);
    EXPECT_EQ(stage.controller.refusal.get(), QStringLiteral("Locked, so not transformed: Desk, Chair"));

    stage.first->isLocked = false;
    stage.second->isLocked = false;
    stage.start(Mode::move);
    // A start without locked objects clears the earlier refusal, so an old message does not stay
    // on show.
    EXPECT_FALSE(stage.controller.refusal->has_value());
}

TEST(TransformControllerTest, GizmosShowTheLockedAxisAndFollowTheObjects)
{
    TransformStage stage;
    stage.controller.setAxis(Axis::x);
    EXPECT_EQ(stage.gizmosInScene(), 0u) << "no transform, no gizmo";

    stage.start(Mode::move);
    EXPECT_EQ(stage.gizmosInScene(), 0u) << "free axis, no gizmo";
    stage.controller.setAxis(Axis::x);
    // A change of axis replaces the gizmos of the axis before: the count below is one for each
    // object, not four.
    stage.controller.setAxis(Axis::y);
    ASSERT_EQ(stage.gizmosInScene(), 2u);
    // Held as a reference and read again after later changes, so it must go on showing the
    // controller's current list.
    const auto& gizmos = stage.controller.axisGizmoNodes();
    EXPECT_EQ(gizmos[0].name(),
        QStringLiteral("transform_gizmo_") + stage.first->id.toString(QUuid::WithoutBraces).toUpper());
    const auto line = gizmos[0].children().at(0);
    expectNear(line.eulerAngles(), {}, "a y line stands upright");
    ASSERT_EQ(line.children().size(), 2u);
    // The line is 30 long and an arrowhead 0.5, so the head's centre sits at 15 + 0.25, its base
    // flush with the end of the line.
    expectNear(line.children()[0].position(), {0, 15.25, 0}, "upper arrowhead");
    expectNear(line.children()[1].position(), {0, -15.25, 0}, "lower arrowhead");
    EXPECT_TRUE(line.name().isEmpty() && line.children()[0].name().isEmpty()) << "only the root is named";

    // White for a free axis, the system red, green and blue for x, y and z.
    for (const auto& [each, rgb] :
        {std::pair {Axis::free, osg::Vec3(255, 255, 255)}, std::pair {Axis::x, osg::Vec3(255, 59, 48)},
            std::pair {Axis::y, osg::Vec3(52, 199, 89)}, std::pair {Axis::z, osg::Vec3(0, 122, 255)}}) {
        // The expected channels are written from 0 to 255 and divided into the 0 to 1 range; alpha
        // must be fully opaque.
        const osg::Vec4 difference = TransformController::color(each) - osg::Vec4(rgb / 255, 1);
        EXPECT_LT(difference.length(), 1e-6) << TransformController::label(each).toStdString();
    }

    // The glowing line and its arrowheads keep their measures.
    const osg::Vec4 green = TransformController::color(Axis::y);
    struct Measure {
        const char* part;
        platform::SceneNode node;
        double radius, topRadius, height;
        float emissionAlpha;
        double emissionIntensity, transparency;
        bool doubleSided;
    };
    // A material with its default values: the arrowhead is expected to leave transparency and
    // sidedness at these, while the line sets its own.
    const platform::SceneMaterial plain;
    for (const Measure& each : {Measure {"line", line, 0.03, 0, 30, 0.6f, 2.0, 0.9, true},
             Measure {"arrowhead", line.children()[0], 0.15, 0, 0.5, 0.8f, 2.5, plain.transparency,
                 plain.isDoubleSided}}) {
        const auto shape = each.node.geometry()->shape();
        const auto material = each.node.geometry()->materials().front();
        EXPECT_DOUBLE_EQ(shape.radius, each.radius) << each.part;
        EXPECT_DOUBLE_EQ(shape.topRadius, each.topRadius) << each.part;
        EXPECT_DOUBLE_EQ(shape.height, each.height) << each.part;
        EXPECT_EQ(material.diffuseColor, green) << each.part;
        // The glow has the colour of the axis and differs from it in alpha alone, which is lower
        // on the line than on the heads.
        EXPECT_EQ(material.emissionColor, osg::Vec4(green.r(), green.g(), green.b(), each.emissionAlpha))
            << each.part;
        EXPECT_DOUBLE_EQ(material.emissionIntensity, each.emissionIntensity) << each.part;
        EXPECT_DOUBLE_EQ(material.transparency, each.transparency) << each.part;
        EXPECT_EQ(material.isDoubleSided, each.doubleSided) << each.part;
    }

    stage.controller.nudgeObjects(Nudge::up);
    expectNear(gizmos[1].position(), stage.second->position, "gizmo follows its object");

    stage.controller.cancelTransform();
    EXPECT_EQ(stage.gizmosInScene(), 0u);

    // A free drag across the floor shows the floor's two axes on each object and they go along;
    // the axis locked above is kept from that transform, so it is freed first.
    stage.controller.setAxis(Axis::free);
    stage.controller.startFloorDrag(stage.both(), {0, 0}, stage.root);
    // Two axes for each of two objects, listed object by object: x and z of the first, then x and
    // z of the second. Index 3 below is therefore the second object's z gizmo.
    ASSERT_EQ(stage.gizmosInScene(), 4u);
    EXPECT_EQ(gizmos[0].children().at(0).geometry()->materials().front().diffuseColor,
        TransformController::color(Axis::x));
    EXPECT_EQ(gizmos[1].children().at(0).geometry()->materials().front().diffuseColor,
        TransformController::color(Axis::z));
    stage.controller.updateMouseTransform({100, 0});
    expectNear(gizmos[3].position(), stage.second->position, "the second object's gizmos follow it");
    stage.controller.confirmTransform();
    EXPECT_EQ(stage.gizmosInScene(), 0u);
}

TEST(TransformControllerTest, ADragStartsBeyondFivePointsAndReleaseConfirms)
{
    TransformStage stage;
    stage.start(Mode::move);
    // A press is taken only with an axis locked and on an object of the selection. The three
    // refusals here cover a free axis, a press on nothing and an object that was never selected.
    EXPECT_FALSE(stage.controller.handleMouseDown({10, 10}, stage.first)) << "free axis";
    EXPECT_FALSE(stage.controller.isMouseTransformActive());
    stage.controller.setAxis(Axis::x);
    EXPECT_FALSE(stage.controller.handleMouseDown({10, 10}, nullptr));
    auto stranger = std::make_shared<StudioObject>(QStringLiteral("Lamp"), StudioTool::light, osg::Vec3d());
    EXPECT_FALSE(stage.controller.handleMouseDown({10, 10}, stranger));
    stage.controller.confirmTransform();

    // The transform was confirmed, yet the x lock and the selection remain, so a press can begin a
    // new one without the keys.
    ASSERT_TRUE(stage.controller.handleMouseDown({10, 10}, stage.first));
    // The threshold has to be exceeded: at exactly 5 points the press still counts as a click and
    // nothing has started.
    stage.controller.handleMouseDrag({15, 10});
    EXPECT_FALSE(stage.controller.isDragging) << "exactly five points";
    EXPECT_FALSE(stage.controller.isActive);
    stage.controller.handleMouseDrag({15.1, 10});
    EXPECT_TRUE(stage.controller.isDragging);
    EXPECT_TRUE(stage.controller.isMouseTransformActive());
    // Once the drag begins it counts from the press and not from the threshold: 5.1 points make
    // 0.051 m, so x goes from 0.2 to 0.251.
    expectNear(stage.first->position, {0.251, 0, 1}, "the whole travel from the press");
    EXPECT_EQ(stage.gizmosInScene(), 2u);

    // Releasing confirms, so the objects keep their place, the gizmos go and no separate confirm
    // is needed.
    stage.controller.handleMouseUp();
    EXPECT_FALSE(stage.controller.isActive);
    EXPECT_FALSE(stage.controller.isDragging);
    EXPECT_EQ(stage.gizmosInScene(), 0u);
    expectNear(stage.first->position, {0.251, 0, 1}, "kept");
}
