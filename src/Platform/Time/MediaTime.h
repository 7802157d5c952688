// A media position or duration as an exact fraction value/timescale seconds, with the special
// values invalid, indefinite and the two infinities. A plain value type; any thread.
//
// Arithmetic is exact on the least common multiple of the timescales. When that multiple or the
// value would not fit (timescale above INT32_MAX, value above INT64_MAX), the result is rounded
// half away from zero onto the largest timescale that fits and carries `hasBeenRounded()`; a value
// too large for any timescale becomes an infinity of its sign.
//
// Special values: invalid absorbs everything; indefinite absorbs every valid operand; an infinity
// plus a finite time stays that infinity; opposite infinities added, and an infinity times zero, are
// invalid. Ordering: negative infinity < every numeric time < indefinite < positive infinity < invalid,
// numeric times compared exactly across timescales (1001/30000 < 1/29).
#pragma once

#include <compare>
#include <cstdint>

namespace tessaroy::platform {

class MediaTime {
public:
    enum Flag : std::uint32_t {
        flagValid = 1u << 0,
        flagRounded = 1u << 1,
        flagPositiveInfinity = 1u << 2,
        flagNegativeInfinity = 1u << 3,
        flagIndefinite = 1u << 4,
    };

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;

    // Invalid.
    constexpr MediaTime() = default;
    // Numeric; invalid when `timescale` is not positive.
    constexpr MediaTime(std::int64_t value, std::int32_t timescale)
        : value(value)
        , timescale(timescale)
        , flags(timescale > 0 ? std::uint32_t {flagValid} : 0u)
    {
    }

    static constexpr MediaTime invalid() { return {}; }
    static constexpr MediaTime zero() { return {0, 1}; }
    static constexpr MediaTime positiveInfinity() { return special(flagValid | flagPositiveInfinity); }
    static constexpr MediaTime negativeInfinity() { return special(flagValid | flagNegativeInfinity); }
    static constexpr MediaTime indefinite() { return special(flagValid | flagIndefinite); }
    // Nearest value on `timescale`; NaN gives invalid, infinities give infinities.
    static MediaTime fromSeconds(double seconds, std::int32_t timescale);

    constexpr bool isValid() const { return flags & flagValid; }
    constexpr bool isIndefinite() const { return isValid() && (flags & flagIndefinite); }
    constexpr bool isPositiveInfinity() const { return isValid() && (flags & flagPositiveInfinity); }
    constexpr bool isNegativeInfinity() const { return isValid() && (flags & flagNegativeInfinity); }
    constexpr bool isNumeric() const
    {
        return isValid() && !(flags & (flagIndefinite | flagPositiveInfinity | flagNegativeInfinity));
    }
    // Set when an operation could not keep the exact value.
    constexpr bool hasBeenRounded() const { return flags & flagRounded; }

    // NaN for invalid and indefinite, ±infinity for the infinities.
    double seconds() const;
    // The same time on `newTimescale`, rounded half away from zero when it does not divide exactly.
    MediaTime convertScale(std::int32_t newTimescale) const;

    MediaTime operator-() const;
    friend MediaTime operator+(const MediaTime& a, const MediaTime& b);
    friend MediaTime operator-(const MediaTime& a, const MediaTime& b);
    friend MediaTime operator*(const MediaTime& time, std::int32_t multiplier);
    // time × multiplier / divisor; a zero divisor gives invalid.
    MediaTime multipliedByRatio(std::int32_t multiplier, std::int32_t divisor) const;

    friend std::strong_ordering operator<=>(const MediaTime& a, const MediaTime& b);
    friend bool operator==(const MediaTime& a, const MediaTime& b) { return (a <=> b) == 0; }

private:
    static constexpr MediaTime special(std::uint32_t specialFlags)
    {
        MediaTime time;
        time.flags = specialFlags;
        return time;
    }
};

} // namespace tessaroy::platform
