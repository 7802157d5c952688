// The studio viewport's work camera and axis compass, as plain math on the scene layer.
#include "Views/Style/TahoeDesign.h"
#include "Views/VirtualProduction/Viewport/Viewport3DCompass.h"
#include "Views/VirtualProduction/Viewport/ViewportCameraRig.h"

#include "Studio/VirtualStudioManager.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace tessaroy;
using tessaroy::views::ViewportCameraRig;

namespace {

// Each coordinate is compared on its own, so a failure tells which axis is off. The default
// tolerance leaves room for expected values written to four decimals.
void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// Where the camera looks: its -Z axis in the scene.
osg::Vec3d navigationForward(const ViewportCameraRig& rig)
{
    // OSG matrices multiply row vectors, so row 2 of the world matrix is the camera's local Z axis
    // in the scene. Negating it gives the viewing direction, and normalizing takes out any scale.
    const osg::Matrixd world = rig.cameraNode().worldTransform();
    osg::Vec3d forward(-world(2, 0), -world(2, 1), -world(2, 2));
    forward.normalize();
    return forward;
}

// Walks the whole subtree, the given node included, and matches by node name, so a camera left at
// any depth still counts.
int viewportCameraCount(const platform::SceneNode& node)
{
    int count = node.name() == ViewportCameraRig::cameraNodeName ? 1 : 0;
    for (const auto& child : node.children())
        count += viewportCameraCount(child);
    return count;
}

} // namespace

TEST(ViewportNavigation, TheCameraStartsOnItsOrbitLookingAtTheFocus)
{
    studio::VirtualStudioManager stage;
    ViewportCameraRig rig(stage.scene());
    // This is distance 15 from the focus (0, 1, 0) at azimuth 0 and elevation 0.3: 1 + 15 × sin
    // 0.3 = 5.4328 up and 15 × cos 0.3 = 14.3300 along Z.
    expectNear(rig.cameraNode().worldPosition(), {0, 5.4328, 14.3300});
    osg::Vec3d toFocus = osg::Vec3d(0, 1, 0) - rig.cameraNode().worldPosition();
    toFocus.normalize();
    expectNear(navigationForward(rig), toFocus);
}

TEST(ViewportNavigation, OrbitPanZoomAndRollMoveTheCameraByTheirRates)
{
    studio::VirtualStudioManager stage;
    ViewportCameraRig rig(stage.scene());
    rig.orbit(100, 0);
    EXPECT_FLOAT_EQ(rig.azimuth(), 0.5f);
    // Negative y raises the camera and positive y lowers it. The drags are huge on purpose, so
    // that both ends stop at the limit.
    rig.orbit(0, -10000);
    EXPECT_FLOAT_EQ(rig.elevation(), ViewportCameraRig::elevationLimit);
    rig.orbit(0, 10000);
    EXPECT_FLOAT_EQ(rig.elevation(), -ViewportCameraRig::elevationLimit);
    // Starting from the lower stop, the small scroll must show at once. Had the rig kept the
    // overshoot of the drag above, 0.1 upwards would still be clamped away.
    rig.scrollOrbit(0, 10);
    EXPECT_FLOAT_EQ(rig.elevation(), -ViewportCameraRig::elevationLimit + 0.1f)
        << "a scroll up raises the camera";

    // A new rig starts from the default pose whatever the first one did, so the figures below
    // begin at distance 15.
    ViewportCameraRig panned(stage.scene());
    const osg::Vec3d before = panned.cameraNode().worldPosition();
    panned.pan(100, 0);
    // Facing -Z from azimuth 0, the camera's left is -X: 15 × 0.002 × 100 = 3.
    expectNear(panned.focusPoint(), {-3, 1, 0});
    // The focus and the camera travel together, so a pan changes neither the distance nor the
    // angles.
    expectNear(panned.cameraNode().worldPosition() - before, {-3, 0, 0});

    panned.magnify(1);
    EXPECT_FLOAT_EQ(panned.distance(), 7.5f);
    for (int i = 0; i < 20; ++i)
        panned.magnify(1);
    EXPECT_FLOAT_EQ(panned.distance(), ViewportCameraRig::minimumDistance);
    for (int i = 0; i < 20; ++i)
        panned.magnify(-0.9f);
    EXPECT_FLOAT_EQ(panned.distance(), ViewportCameraRig::maximumDistance);

    const float turn = 2 * std::numbers::pi_v<float>;
    // Each step adds 1.5. Four make 6.0, still below 2π ≈ 6.283; the fifth makes 7.5, which folds
    // to about 1.217.
    for (int i = 0; i < 5; ++i)
        panned.rotate(3);
    EXPECT_NEAR(panned.roll(), 7.5f - turn, 1e-5) << "a roll past a full turn folds back once";
}

TEST(ViewportNavigation, FocusingPutsTheCameraTenMetresFromTheObjectAtItsAngles)
{
    studio::VirtualStudioManager stage;
    ViewportCameraRig rig(stage.scene());
    // Moves the azimuth off its starting value, so a focus that reset the angles would be noticed.
    rig.orbit(40, 20);
    const float azimuth = rig.azimuth();
    rig.focus({4, 1, -2});
    EXPECT_FLOAT_EQ(rig.distance(), 10);
    EXPECT_FLOAT_EQ(rig.azimuth(), azimuth);
    EXPECT_NEAR((rig.cameraNode().worldPosition() - osg::Vec3d(4, 1, -2)).length(), 10, 1e-4);
}

TEST(ViewportNavigation, AStageHoldsOneViewportCameraAtATimeAndNoneAfterwards)
{
    studio::VirtualStudioManager stage;
    {
        ViewportCameraRig first(stage.scene());
        // The first rig is still alive here, yet the two together may leave one camera node. At
        // the closing brace the second is destroyed before the first, and none may remain.
        ViewportCameraRig second(stage.scene());
        EXPECT_EQ(viewportCameraCount(stage.scene()), 1);
    }
    EXPECT_EQ(viewportCameraCount(stage.scene()), 0);
}

TEST(ViewportNavigation, TheCompassFadesTheAxesThatLieAcrossTheView)
{
    struct Case {
        float azimuth, elevation;
        std::array<double, 3> opacities;
    };
    // The opacities follow 0.3 plus the size of the axis's component along the view, capped at 1.
    // At azimuth π/4 and elevation 0.5, Y has sin 0.5 = 0.4794, giving 0.7794, while X and Z have
    // cos 0.5 × 0.7071 = 0.6205, giving 0.9205.
    const std::array cases {
        Case {0, 0, {0.3, 0.3, 1.0}},
        Case {0, 0.3f, {0.3, 0.5955, 1.0}},
        Case {std::numbers::pi_v<float> / 2, 0, {1.0, 0.3, 0.3}},
        Case {std::numbers::pi_v<float> / 4, 0.5f, {0.9205, 0.7794, 0.9205}},
    };
    for (const Case& each : cases) {
        const auto axes = views::compassAxes(each.azimuth, each.elevation, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(axes[i].opacity, each.opacities[i], 1e-3)
                << axes[i].label.toStdString() << " at " << each.azimuth;
    }
    // Tips are in screen directions with y growing downwards, so an axis that points up has a
    // negative y.
    const auto front = views::compassAxes(0, 0, 0);
    EXPECT_GT(front[0].tip.x(), 0.3) << "X points right";
    EXPECT_LT(front[1].tip.y(), -0.3) << "Y points up";
    const auto rolled = views::compassAxes(0, 0, std::numbers::pi_v<float> / 2);
    EXPECT_LT(rolled[0].tip.y(), -0.3) << "rolled a quarter turn, X points up";
    using Colors = views::TahoeDesign::SystemColors;
    EXPECT_EQ(front[0].color, Colors::red);
    EXPECT_EQ(front[1].color, Colors::green);
    EXPECT_EQ(front[2].color, Colors::blue);
    // The arrow head runs from 0.1 before the shaft's end to 0.1 beyond it, and the letter sits farther out.
    EXPECT_GT(front[0].headApex.x(), front[0].tip.x());
    EXPECT_LT(front[0].headBase.x(), front[0].tip.x());
    EXPECT_GT(front[0].labelOrigin.x(), front[0].headApex.x());
    EXPECT_GT(front[2].headRadius, 0) << "Z seen end-on shows its cone's base";
}
