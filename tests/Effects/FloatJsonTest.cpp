/*
 * Checks that floats survive the trip through JSON text bit for bit, at the ends of their range
 * too, and that numbers too large for a float are refused.
 */
#include "Effects/FloatJson.h"

#include "Platform/Json/JsonText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace tessaroy;
using namespace tessaroy::effects;

// Every float that decodes writes text that decodes to the same float, and that text is stable.
TEST(FloatJson, EveryFiniteFloatRoundTripsThroughItsText)
{
    using limits = std::numeric_limits<float>;
    const float values[] = {limits::max(), std::nextafter(limits::max(), 0.0f), limits::min(),
        limits::denorm_min(), 0.1f, 16777217.f, 0.0f, 1.5f, 1e15f, 123456.789f};
    for (const float magnitude : values) {
        for (const float value : {magnitude, -magnitude}) {
            SCOPED_TRACE(value);
            const QByteArray text = *platform::encodeJson(floatToJson(value));
            const auto decoded = floatFromJson(*platform::decodeJson(text));
            ASSERT_TRUE(decoded) << text.toStdString();
            // Bits are compared because 0.0f == -0.0f holds, and the loop's -magnitude turns 0.0f
            // into -0.0f, whose sign must survive.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*decoded), std::bit_cast<std::uint32_t>(value));
            EXPECT_EQ(*platform::encodeJson(floatToJson(*decoded)), text);
        }
    }
}

TEST(FloatJson, NumbersThatRoundToAFiniteFloatAreReadAndLargerOnesRefused)
{
    // As earlier versions wrote the largest float.
    EXPECT_EQ(*floatFromJson(*platform::decodeJson("3.4028235e+38")), std::numeric_limits<float>::max());
    // As a double, 3.4028235e+38 lies slightly above the largest float, about 3.40282347e+38, but
    // it rounds to it, so the limit applies after rounding; 3.5e+38 would round to infinity.
    EXPECT_EQ(*floatFromJson(*platform::decodeJson("-3.4028235e+38")), -std::numeric_limits<float>::max());
    EXPECT_FALSE(floatFromJson(*platform::decodeJson("3.5e+38")));
    EXPECT_FALSE(floatFromJson(*platform::decodeJson("1e300")));
}
