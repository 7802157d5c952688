// A stage position, turn or scale compared component by component, for the viewport tests.
#pragma once

#include <gtest/gtest.h>

#include <osg/Vec3d>

namespace tessaroy::views {

inline void expectNearStageVector(
    const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance = 1e-5)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

} // namespace tessaroy::views
