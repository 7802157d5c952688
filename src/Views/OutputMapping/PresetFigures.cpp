/*
 * Formats a mapping's position, size and rotation as display text, with wholeFigure() guarding the
 * conversion of scaled values to whole numbers.
 */
#include "Views/OutputMapping/PresetFigures.h"

#include <cmath>
#include <limits>

namespace tessaroy::views {

namespace {

constexpr double referenceWidth = 1920;
constexpr double referenceHeight = 1080;

} // namespace

QString wholeFigure(double value)
{
    // Cuts toward zero: 639.9 prints as 639 and -0.5 as 0.
    const double whole = std::trunc(value);
    constexpr double limit = 9.2e18; // just inside a 64-bit whole number
    // Must come before the cast, since converting NaN, infinity or a value beyond the range of
    // long long is undefined.
    if (!std::isfinite(whole) || std::abs(whole) > limit)
        return QStringLiteral("–");
    return QString::number(static_cast<long long>(whole));
}

QString presetPositionFigures(const output::OutputMapping& mapping, const QString& separator)
{
    return wholeFigure(mapping.position.x() * referenceWidth) + separator
        + wholeFigure(mapping.position.y() * referenceHeight);
}

QString presetSizeFigures(const output::OutputMapping& mapping)
{
    return wholeFigure(mapping.size.width() * referenceWidth) + QStringLiteral("×")
        + wholeFigure(mapping.size.height() * referenceHeight);
}

QString presetRotationFigure(const output::OutputMapping& mapping)
{
    return QString::asprintf("%.1f", double(mapping.rotation)) + QStringLiteral("°");
}

} // namespace tessaroy::views
