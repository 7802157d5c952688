/*
 * Checks the rational time type: a 64-bit value over a 32-bit timescale, plus invalid, indefinite
 * and the two infinities. The tests are tables whose rows cover exact results, rounding, overflow
 * and special values. Results go through a helper that compares the stored fields, and its row
 * number tells which case failed.
 */
#include "Platform/Time/MediaTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using tessaroy::platform::MediaTime;

namespace {

const MediaTime invalid = MediaTime::invalid();
const MediaTime indefinite = MediaTime::indefinite();
const MediaTime plusInf = MediaTime::positiveInfinity();
const MediaTime minusInf = MediaTime::negativeInfinity();

// Same value and timescale, or the same kind of special value.
void expectIdentical(const MediaTime& actual, const MediaTime& expected, int row)
{
    // The == operator treats 1/2 and 300/600 as equal, so it cannot show which timescale an
    // operation chose. The fields are compared instead, and value and timescale only for numeric
    // times.
    EXPECT_EQ(actual.isValid(), expected.isValid()) << "row " << row;
    EXPECT_EQ(actual.isIndefinite(), expected.isIndefinite()) << "row " << row;
    EXPECT_EQ(actual.isPositiveInfinity(), expected.isPositiveInfinity()) << "row " << row;
    EXPECT_EQ(actual.isNegativeInfinity(), expected.isNegativeInfinity()) << "row " << row;
    if (expected.isNumeric()) {
        EXPECT_EQ(actual.value, expected.value) << "row " << row;
        EXPECT_EQ(actual.timescale, expected.timescale) << "row " << row;
    }
}

} // namespace

TEST(MediaTime, AdditionAndSubtraction)
{
    constexpr auto maxValue = std::numeric_limits<std::int64_t>::max();
    struct Case {
        MediaTime a, b, sum, difference;
        bool rounded;
    };
    // Unlike timescales meet at a common one: 1/600 + 1/90000 becomes 150/90000 + 1/90000 =
    // 151/90000, and -5/2 + 3/4 becomes -10/4 + 3/4 = -7/4. A sum too large for 64 bits turns into
    // infinity and is marked as rounded. Invalid wins over everything, indefinite over infinities
    // and numbers, and infinities that cancel out give invalid.
    const Case cases[] = {
        {{1, 30}, {1, 30}, {2, 30}, {0, 30}, false},
        {{1001, 30000}, {1, 30}, {2001, 30000}, {1, 30000}, false},
        {{1, 600}, {1, 90000}, {151, 90000}, {149, 90000}, false},
        {{-5, 2}, {3, 4}, {-7, 4}, {-13, 4}, false},
        // Coprime timescales whose product overflows 32 bits: rounded onto the largest fitting timescale.
        {{1, 2147483647}, {1, 2147483646}, {2, 2147483647}, {0, 2147483647}, true},
        {{maxValue, 1}, {maxValue, 1}, plusInf, {0, 1}, true},
        {{5, 1}, plusInf, plusInf, minusInf, false},
        {minusInf, {5, 1}, minusInf, minusInf, false},
        {plusInf, plusInf, plusInf, invalid, false},
        {plusInf, minusInf, invalid, plusInf, false},
        {indefinite, {1, 1}, indefinite, indefinite, false},
        {indefinite, plusInf, indefinite, indefinite, false},
        {invalid, {1, 1}, invalid, invalid, false},
        {invalid, indefinite, invalid, invalid, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        const auto sum = c.a + c.b;
        expectIdentical(sum, c.sum, row);
        // The rounded flag in the table describes the sum; the difference is compared by its
        // fields only.
        EXPECT_EQ(sum.hasBeenRounded(), c.rounded) << "row " << row;
        expectIdentical(c.a - c.b, c.difference, row);
        ++row;
    }
}

TEST(MediaTime, MultiplicationKeepsExactRatios)
{
    struct Case {
        MediaTime time;
        std::int32_t multiplier, divisor;
        MediaTime expected;
    };
    // The value is divided when that is exact, so 600/600 halved is 300/600. Otherwise the
    // timescale grows: 1/30 halved is 1/60, and 1001/30000 times -2/3 is -2002/90000. A zero
    // divisor gives invalid, as does infinity times zero, while a negative multiplier flips the
    // infinity's sign.
    const Case cases[] = {
        {{1, 30}, 3, 1, {3, 30}},
        {{600, 600}, 1, 2, {300, 600}},
        {{1, 30}, 1, 2, {1, 60}},
        {{1001, 30000}, -2, 3, {-2002, 90000}},
        {{7, 3}, 0, 1, {0, 3}},
        {{1, 1}, 1, 0, invalid},
        {plusInf, -2, 1, minusInf},
        {plusInf, 0, 1, invalid},
        {indefinite, 3, 1, indefinite},
        {invalid, 3, 1, invalid},
    };
    int row = 0;
    for (const auto& c : cases)
        expectIdentical(c.time.multipliedByRatio(c.multiplier, c.divisor), c.expected, row++);
    // The plain multiplication operator keeps the timescale too; row now stands one past the
    // table.
    expectIdentical(MediaTime(1, 30) * 4, MediaTime(4, 30), row);
}

TEST(MediaTime, OrdersExactlyAcrossTimescalesAndSpecialValues)
{
    // Ascending; neighbours in one group compare equal.
    const std::vector<std::vector<MediaTime>> ascending = {
        {minusInf},
        {{-1, 1}, {-30, 30}},
        {MediaTime::zero(), {0, 90000}},
        {{1001, 30000}},
        {{1, 29}},
        {{1, 2}, {300, 600}, {45000, 90000}},
        {{std::numeric_limits<std::int64_t>::max(), 1}},
        {indefinite},
        {plusInf},
        {invalid, MediaTime(5, 0)},
    };
    // Compares every pair in both directions, so the order of the group indexes is the expected
    // answer. The close pair 1001/30000 (about 0.03337) and 1/29 (about 0.03448) must not tie.
    // Indefinite sorts above the largest number but below positive infinity, and invalid comes
    // last, including a time whose timescale is 0.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            for (const auto& a : ascending[i]) {
                for (const auto& b : ascending[j]) {
                    EXPECT_EQ(a <=> b, i <=> j) << "groups " << i << " and " << j;
                    EXPECT_EQ(a == b, i == j) << "groups " << i << " and " << j;
                }
            }
        }
    }
}

TEST(MediaTime, SecondsAndScaleConversion)
{
    struct Case {
        double seconds;
        std::int32_t timescale;
        MediaTime expected;
        bool rounded;
    };
    // Halves round away from zero, so -2.5 at timescale 1 gives -3. In the last row 1e12 s at 1e9
    // would need 1e21, beyond 64 bits. Seven halvings bring the timescale to 7812500 and the value
    // to 7.8125e18, which fits; six would still leave 1.5625e19.
    const Case cases[] = {
        {1.5, 600, {900, 600}, false},
        {1.0 / 3.0, 1000, {333, 1000}, true},
        {-2.5, 1, {-3, 1}, true},
        {1.0, 0, invalid, false},
        {std::nan(""), 600, invalid, false},
        {INFINITY, 600, plusInf, false},
        {-INFINITY, 600, minusInf, false},
        // Too large for the timescale: halved until the value fits.
        {1e12, 1000000000, {7812500000000000000, 1000000000 / 128}, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        const auto time = MediaTime::fromSeconds(c.seconds, c.timescale);
        expectIdentical(time, c.expected, row);
        EXPECT_EQ(time.hasBeenRounded(), c.rounded) << "row " << row;
        ++row;
    }

    EXPECT_DOUBLE_EQ(MediaTime(1001, 30000).seconds(), 1001.0 / 30000.0);
    // Times without a numeric meaning turn into NaN, so code using seconds() has to check for it
    // before comparing.
    EXPECT_TRUE(std::isnan(invalid.seconds()));
    EXPECT_TRUE(std::isnan(indefinite.seconds()));
    EXPECT_EQ(plusInf.seconds(), INFINITY);

    const auto exact = MediaTime(1, 30).convertScale(600);
    expectIdentical(exact, {20, 600}, 0);
    EXPECT_FALSE(exact.hasBeenRounded());
    // 1001 * 600 / 30000 is 20.02, so the result equals the exact conversion above in its fields
    // and differs only in the rounded flag.
    const auto rounded = MediaTime(1001, 30000).convertScale(600);
    expectIdentical(rounded, {20, 600}, 1);
    EXPECT_TRUE(rounded.hasBeenRounded());
    // -3/4 at timescale 2 is -1.5, which rounds away from zero to -2.
    expectIdentical(MediaTime(-3, 4).convertScale(2), {-2, 2}, 2);
    expectIdentical(plusInf.convertScale(600), plusInf, 3);
    expectIdentical(MediaTime(1, 1).convertScale(0), invalid, 4);
}
