/*
 * Turns fractions into percentage texts and progress bar steps, guarding the integer conversions
 * against values they cannot take.
 */
#include "Views/Director/DirectorPercent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tessaroy::views {

QString truncatedPercentText(float fraction)
{
    const float percent = fraction * 100.0f;
    // 2^63 is exact in a float; anything at or beyond it would overflow the conversion.
    constexpr float limit = 9223372036854775808.0f;
    // Casting an out-of-range float to an integer is undefined. The lower test is strict because
    // -2^63 itself still fits.
    if (!std::isfinite(percent) || percent >= limit || percent < -limit)
        return QStringLiteral("--%");
    return QString::number(static_cast<std::int64_t>(percent)) + u'%';
}

QString roundedPercentText(float fraction)
{
    return QString::asprintf("%.0f%%", static_cast<double>(fraction * 100.0f));
}

int progressSteps(float fraction, int steps)
{
    // std::clamp would let NaN through to lround; infinities are clamped normally.
    if (std::isnan(fraction))
        return 0;
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(steps)));
}

} // namespace tessaroy::views
