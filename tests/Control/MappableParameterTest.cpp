/*
 * Checks that each mappable parameter survives a trip through its text, and that a preset value
 * yields an index only when it truncates into the list.
 */
#include "Control/MappableParameter.h"

#include <gtest/gtest.h>

#include <cmath>

using tessaroy::control::allMappableParameters;
using tessaroy::control::mappableParameter;
using tessaroy::control::presetIndex;

namespace {

TEST(MappableParameter, isMadeFromItsTextAndNothingElse)
{
    for (auto parameter : allMappableParameters)
        EXPECT_EQ(mappableParameter(text(parameter)), parameter);
    EXPECT_EQ(text(allMappableParameters.front()), QStringLiteral("Position X"));
    EXPECT_EQ(text(allMappableParameters.back()), QStringLiteral("Preset"));
    EXPECT_FALSE(mappableParameter(QStringLiteral("position x")));
    EXPECT_FALSE(mappableParameter(QString()));
}

TEST(MappableParameter, aPresetValueSelectsByTruncationTowardZero)
{
    EXPECT_EQ(presetIndex(3.5F, 4), 3);
    EXPECT_EQ(presetIndex(-0.5F, 4), 0);
    EXPECT_FALSE(presetIndex(-2.0F, 4));
    EXPECT_FALSE(presetIndex(4.0F, 4));
    EXPECT_FALSE(presetIndex(std::nanf(""), 4));
    // The value is far beyond int, and C++ leaves such a conversion undefined, so it has to be
    // refused before any cast.
    EXPECT_FALSE(presetIndex(1e30F, 4));
}

} // namespace
