/*
 * Checks the arithmetic that turns a followed subject's box into camera movement, and the limits
 * on its settings. The steps are tested apart but feed each other: the box gives a target
 * position, smoothing gives a step towards it, the dead zone decides whether to move, and the
 * distance sets the speed. The functions take their inputs as arguments, so the expected numbers
 * can be worked out by hand.
 */
#include "PTZ/FollowSteering.h"
#include "PTZ/FollowSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaroy::ptz {
namespace {

using director::PTZPosition;

FollowTarget targetAt(double x, double y, double width, double height)
{
    return {QUuid::createUuid(), "camera-1", QPointF(x, y), QSizeF(width, height), QDateTime()};
}

TEST(FollowSteeringTest, TargetFromTheSubjectsBox)
{
    // Pan and tilt are twice the distance of the box's centre from the middle of the frame: x =
    // 0.75 gives 0.5. Zoom goes by the box's area: below 0.2 it is 0.6, above 0.6 it is 0.2, and
    // otherwise 0.4. So 0.3 * 0.3 = 0.09 zooms in.
    const struct {
        FollowTarget subject;
        PTZPosition target;
    } cases[] = {
        {targetAt(0.75, 0.5, 0.5, 0.8), {0.5f, 0, 0.4f}},
        // Above the middle of the frame (y counts up from the bottom): tilt up, towards it.
        {targetAt(0.2, 0.9, 0.3, 0.3), {-0.6f, 0.8f, 0.6f}},
        {targetAt(0.5, 0.1, 0.3, 0.3), {0, -0.8f, 0.6f}},
        {targetAt(0.5, 0.5, 0.9, 0.9), {0, 0, 0.2f}},
        // Both area bounds are strict.
        {targetAt(0.5, 0.5, 0.4, 0.5), {0, 0, 0.4f}},
        {targetAt(0.5, 0.5, 0.6, 1.0), {0, 0, 0.4f}},
        // Not clamped here: the driver clamps.
        {targetAt(1.5, 0.5, 0.5, 0.8), {2, 0, 0.4f}},
    };
    for (const auto& entry : cases) {
        const auto target = FollowSteering::target(entry.subject);
        EXPECT_NEAR(target.pan, entry.target.pan, 1e-6);
        EXPECT_NEAR(target.tilt, entry.target.tilt, 1e-6);
        EXPECT_FLOAT_EQ(target.zoom, entry.target.zoom);
    }
}

TEST(FollowSteeringTest, StepsDeadZoneAndSpeed)
{
    // The factor is the share of the old position that is kept: at 0.7 the step covers 0.3 of the
    // way, 0.5 * 0.3 = 0.15 and 0.4 * 0.3 = 0.12. At 1 the camera stays put, and at 0 it jumps to
    // the target.
    const auto step = FollowSteering::smoothed(PTZPosition::home(), {0.5f, 0, 0.4f}, 0.7f);
    EXPECT_NEAR(step.pan, 0.15f, 1e-6);
    EXPECT_NEAR(step.zoom, 0.12f, 1e-6);
    // Speed is twice the distance over all three axes, held between 0.1 and 1: 2 * sqrt(0.15² +
    // 0.12²) is about 0.384.
    EXPECT_NEAR(FollowSteering::speed(PTZPosition::home(), step), 0.384f, 1e-3);
    EXPECT_EQ(
        FollowSteering::smoothed({0.1f, 0.2f, 0.3f}, {0.5f, 0, 0.4f}, 1), (PTZPosition {0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(
        FollowSteering::smoothed({0.1f, 0.2f, 0.3f}, {0.5f, 0, 0.4f}, 0), (PTZPosition {0.5f, 0, 0.4f}));

    // One axis beyond its limit is enough to move, in either direction. Zoom has twice the dead
    // zone of pan and tilt, and a difference equal to the limit does not count.
    EXPECT_FALSE(FollowSteering::shouldMove({0, 0, 0}, {0.05f, -0.05f, 0.1f}, 0.05f));
    EXPECT_TRUE(FollowSteering::shouldMove({0, 0, 0}, {0.051f, 0, 0}, 0.05f));
    EXPECT_TRUE(FollowSteering::shouldMove({0, 0, 0}, {0, -0.051f, 0}, 0.05f));
    EXPECT_TRUE(FollowSteering::shouldMove({0, 0, 0}, {0, 0, 0.101f}, 0.05f));

    EXPECT_FLOAT_EQ(FollowSteering::speed({0, 0, 0}, {0.5f, 0, 0}), 1);
    EXPECT_FLOAT_EQ(FollowSteering::speed({0, 0, 0}, {2, 0, 0}), 1);
    EXPECT_FLOAT_EQ(FollowSteering::speed({0, 0, 0}, {0.05f, 0, 0}), 0.1f);
    EXPECT_FLOAT_EQ(FollowSteering::speed({0, 0, 0}, {0, 0, 0}), 0.1f);
}

TEST(FollowSettingsTest, ConfigureClampsAndKeepsWhatIsLeftOut)
{
    const FollowSettings defaults;
    EXPECT_EQ(defaults.configured({}, {}, {}, {}), defaults);
    // The third argument is a rate per second, stored as an interval. A rate of 0.5 is raised to
    // 1, so the interval is 1 second and not 2.
    EXPECT_DOUBLE_EQ(defaults.configured({}, {}, 0.5, {}).updateIntervalSeconds, 1.0);
    EXPECT_DOUBLE_EQ(defaults.configured({}, {}, 60.0, {}).updateIntervalSeconds, 1.0 / 60);
    EXPECT_FLOAT_EQ(defaults.configured({}, 0.9f, {}, {}).deadZone, 0.5f);
    EXPECT_FLOAT_EQ(defaults.configured(-1.0f, {}, {}, {}).smoothingFactor, 0);
    EXPECT_FLOAT_EQ(defaults.configured({}, {}, {}, 0.7f).zoomMargin, 0.5f);
    // Values that are not finite count as left out. NaN would pass through an ordinary clamp,
    // since comparisons with it are false.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(
        defaults.configured(notANumber, notANumber, std::numeric_limits<double>::infinity(), notANumber),
        defaults);
}

} // namespace
} // namespace tessaroy::ptz
