/*
 * Calculates with times held as value/timescale fractions, using 128-bit integers for the
 * intermediate products. Addition, negation and scaling by a ratio settle the special values
 * first, then hand a numerator and denominator to fromFraction(), which keeps the result exact if
 * it fits and otherwise leaves the rounding to roundOnto(). The rounded flag passes from operands
 * to numeric results, so one rounded input marks the whole sum.
 */
#include "Platform/Time/MediaTime.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace tessaroy::platform {

namespace {

// A GCC and Clang extension type; the __extension__ keyword keeps pedantic builds from warning
// about it.
__extension__ using Int128 = __int128;

constexpr Int128 int64Max = std::numeric_limits<std::int64_t>::max();
constexpr Int128 int32Max = std::numeric_limits<std::int32_t>::max();

Int128 absolute(Int128 x)
{
    return x < 0 ? -x : x;
}

// Euclid's algorithm. gcd(0, den) is den, so a zero numerator reduces to 0/1, and the result is
// nonzero whenever den is, which fromFraction() needs in order to divide by it.
Int128 gcd(Int128 a, Int128 b)
{
    a = absolute(a);
    b = absolute(b);
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

// The range is lopsided: -2^63 fits, +2^63 does not.
bool fitsInt64(Int128 x)
{
    return x <= int64Max && x >= -int64Max - 1;
}

// num/den rounded half away from zero; den > 0.
Int128 roundedQuotient(Int128 num, Int128 den, bool& inexact)
{
    // Division truncates toward zero: -7/2 gives quotient -3 and remainder -1, and since 2 * 1 >=
    // 2 the result moves to -4. The direction comes from num because the quotient can be 0, as in
    // -5/10. inexact is only ever set here, never cleared.
    const Int128 quotient = num / den;
    const Int128 remainder = num % den;
    inexact = inexact || remainder != 0;
    if (2 * absolute(remainder) >= den)
        return quotient + (num < 0 ? -1 : 1);
    return quotient;
}

MediaTime withFlags(MediaTime time, std::uint32_t extraFlags)
{
    time.flags |= extraFlags;
    return time;
}

MediaTime infinityOfSign(Int128 num)
{
    return num < 0 ? MediaTime::negativeInfinity() : MediaTime::positiveInfinity();
}

// num/den seconds onto `timescale`, halving the timescale until the value fits.
MediaTime roundOnto(Int128 num, Int128 den, Int128 timescale, std::uint32_t extraFlags)
{
    // 10^19/3 seconds does not fit on timescale 3, so it lands on timescale 1 as
    // 3333333333333333333, marked rounded. inexact starts fresh each turn because only the
    // accepted attempt counts.
    for (; timescale > 0; timescale /= 2) {
        bool inexact = false;
        const Int128 value = roundedQuotient(num * timescale, den, inexact);
        if (fitsInt64(value))
            return withFlags(
                MediaTime(static_cast<std::int64_t>(value), static_cast<std::int32_t>(timescale)),
                extraFlags | (inexact ? MediaTime::flagRounded : 0u));
    }
    return withFlags(infinityOfSign(num), MediaTime::flagRounded);
}

// The exact num/den seconds when it fits (as given, else reduced), otherwise the nearest that fits.
MediaTime fromFraction(Int128 num, Int128 den, std::uint32_t extraFlags)
{
    // multipliedByRatio() can pass a negative denominator; roundedQuotient() relies on a positive
    // one.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Reduced only when it does not fit as given, so 1200/600 stays on 600 instead of becoming
    // 2/1.
    if (den > int32Max || !fitsInt64(num)) {
        const Int128 divisor = gcd(num, den);
        num /= divisor;
        den /= divisor;
    }
    if (den <= int32Max && fitsInt64(num))
        return withFlags(
            MediaTime(static_cast<std::int64_t>(num), static_cast<std::int32_t>(den)), extraFlags);
    return roundOnto(num, den, std::min(den, int32Max), extraFlags);
}

std::uint32_t roundedFlag(const MediaTime& time)
{
    return time.flags & MediaTime::flagRounded;
}

int orderRank(const MediaTime& time)
{
    if (!time.isValid())
        return 4;
    if (time.isPositiveInfinity())
        return 3;
    if (time.isIndefinite())
        return 2;
    if (time.isNegativeInfinity())
        return 0;
    return 1;
}

} // namespace

MediaTime MediaTime::fromSeconds(double seconds, std::int32_t timescale)
{
    if (std::isnan(seconds) || timescale <= 0)
        return invalid();
    if (std::isinf(seconds))
        return seconds > 0 ? positiveInfinity() : negativeInfinity();
    // 1e16 seconds on timescale 1000 would need 1e19, so it is stored as 5e18 on 500. A changed
    // timescale sets the rounded flag even when the value itself is exact.
    for (std::int64_t scale = timescale; scale > 0; scale /= 2) {
        const double scaled = seconds * static_cast<double>(scale);
        // 2^63 itself does not fit, so the bound is exclusive.
        if (std::fabs(scaled) < 9.2e18) {
            const double rounded = std::round(scaled);
            auto time = MediaTime(static_cast<std::int64_t>(rounded), static_cast<std::int32_t>(scale));
            if (rounded != scaled || scale != timescale)
                time.flags |= flagRounded;
            return time;
        }
    }
    return withFlags(seconds > 0 ? positiveInfinity() : negativeInfinity(), flagRounded);
}

double MediaTime::seconds() const
{
    if (isPositiveInfinity())
        return std::numeric_limits<double>::infinity();
    if (isNegativeInfinity())
        return -std::numeric_limits<double>::infinity();
    if (!isNumeric())
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(value) / static_cast<double>(timescale);
}

MediaTime MediaTime::convertScale(std::int32_t newTimescale) const
{
    if (newTimescale <= 0 || !isValid())
        return invalid();
    if (!isNumeric())
        return *this;
    bool inexact = false;
    // The timescale is never halved here: the result is on newTimescale or becomes an infinity.
    // 1001/30000 on 600 is 20.02, which gives 20 and the rounded flag.
    const Int128 converted = roundedQuotient(Int128(value) * newTimescale, timescale, inexact);
    if (!fitsInt64(converted))
        return withFlags(infinityOfSign(converted), flagRounded);
    return withFlags(MediaTime(static_cast<std::int64_t>(converted), newTimescale),
        roundedFlag(*this) | (inexact ? flagRounded : 0u));
}

MediaTime MediaTime::operator-() const
{
    if (isPositiveInfinity())
        return negativeInfinity();
    if (isNegativeInfinity())
        return positiveInfinity();
    if (!isNumeric())
        return *this;
    // Widened before negating, because the lowest int64 value has no positive counterpart in 64
    // bits.
    return fromFraction(-Int128(value), timescale, roundedFlag(*this));
}

MediaTime operator+(const MediaTime& a, const MediaTime& b)
{
    if (!a.isValid() || !b.isValid())
        return MediaTime::invalid();
    if (a.isIndefinite() || b.isIndefinite())
        return MediaTime::indefinite();
    if ((a.isPositiveInfinity() && b.isNegativeInfinity())
        || (a.isNegativeInfinity() && b.isPositiveInfinity()))
        return MediaTime::invalid();
    // Past the checks above, a non-numeric operand is an infinity, and two of them have the same
    // sign, so either can be returned.
    if (!a.isNumeric())
        return a;
    if (!b.isNumeric())
        return b;
    // 1/24 + 1/30 meets on 120 as 5 + 4 and stays 9/120, not reduced to 3/40.
    const Int128 common = std::lcm(std::int64_t {a.timescale}, std::int64_t {b.timescale});
    const Int128 sum = Int128(a.value) * (common / a.timescale) + Int128(b.value) * (common / b.timescale);
    return fromFraction(sum, common, roundedFlag(a) | roundedFlag(b));
}

MediaTime operator-(const MediaTime& a, const MediaTime& b)
{
    // Negating b turns equal infinities into opposite ones, so an infinity minus itself is
    // invalid.
    return a + -b;
}

MediaTime operator*(const MediaTime& time, std::int32_t multiplier)
{
    return time.multipliedByRatio(multiplier, 1);
}

MediaTime MediaTime::multipliedByRatio(std::int32_t multiplier, std::int32_t divisor) const
{
    if (!isValid() || divisor == 0)
        return invalid();
    if (isIndefinite())
        return *this;
    // Used only for infinities, once a zero multiplier has been ruled out.
    const bool negative = (multiplier < 0) != (divisor < 0);
    if (!isNumeric()) {
        if (multiplier == 0)
            return invalid();
        return negative ? -*this : *this;
    }
    const Int128 num = Int128(value) * multiplier;
    // Keeps the timescale when the division is exact, so 600-based times stay on 600.
    if (num % divisor == 0)
        return fromFraction(num / divisor, timescale, roundedFlag(*this));
    // Otherwise the divisor moves into the timescale: 1/600 divided by 7 becomes 1/4200.
    return fromFraction(num, Int128(timescale) * divisor, roundedFlag(*this));
}

std::strong_ordering operator<=>(const MediaTime& a, const MediaTime& b)
{
    const int rankA = orderRank(a);
    const int rankB = orderRank(b);
    // Only rank 1, the numeric times, needs its values compared. Two times of the same special
    // kind are equal, so invalid == invalid holds, unlike NaN.
    if (rankA != rankB || rankA != 1)
        return rankA <=> rankB;
    // Cross-multiplying avoids any division, and positive timescales keep the direction: for
    // 1001/30000 against 1/29 it compares 29029 with 30000.
    const Int128 left = Int128(a.value) * b.timescale;
    const Int128 right = Int128(b.value) * a.timescale;
    return left < right ? std::strong_ordering::less
                        : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}

} // namespace tessaroy::platform
