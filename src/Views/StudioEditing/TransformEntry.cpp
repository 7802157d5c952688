/*
 * Converts a transform component between its stored number and the text of a field, in both
 * directions, and checks typed values on the way in.
 */
#include "Views/StudioEditing/TransformEntry.h"

#include "Studio/StudioBounds.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace tessaroy::views {

// A stored rotation of pi/2 is shown as 90.
double TransformEntry::shownValue(TransformGroup group, double stored)
{
    return group == TransformGroup::rotation ? stored * 180 / std::numbers::pi : stored;
}

QString TransformEntry::shownText(TransformGroup group, double stored, const QLocale& locale)
{
    return locale.toString(shownValue(group, stored), 'f', 2);
}

std::expected<double, QString> TransformEntry::storedValue(
    TransformGroup group, const QString& text, const QLocale& locale)
{
    bool parsed = false;
    // Blanks around the number are dropped and the locale decides the decimal sign: "1,5" is one
    // and a half in German.
    const double value = locale.toDouble(text.trimmed(), &parsed);
    // The locale can also read words such as "inf" as numbers, so parsing alone is not enough.
    if (!parsed || !std::isfinite(value))
        return std::unexpected(QCoreApplication::translate("TransformEntry", "Enter a number."));
    using studio::StudioBounds;
    switch (group) {
    case TransformGroup::position:
        // Both limits themselves are accepted.
        if (std::abs(value) > StudioBounds::positionLimit)
            return std::unexpected(
                QCoreApplication::translate("TransformEntry", "Position must be between %1 and %2.")
                    .arg(locale.toString(-StudioBounds::positionLimit),
                        locale.toString(StudioBounds::positionLimit)));
        return value;
    case TransformGroup::rotation:
        // The remainder keeps its sign: 450 becomes 90 degrees, stored as about 1.571, -450
        // becomes -90, and 360 becomes 0.
        return std::fmod(value, 360.0) * std::numbers::pi / 180;
    case TransformGroup::scale:
        // Zero and negative scales are refused too whenever the smallest scale is above zero.
        if (value < StudioBounds::smallestScale || value > StudioBounds::largestScale)
            return std::unexpected(
                QCoreApplication::translate("TransformEntry", "Scale must be between %1 and %2.")
                    .arg(locale.toString(StudioBounds::smallestScale),
                        locale.toString(StudioBounds::largestScale)));
        return value;
    }
    return value;
}

} // namespace tessaroy::views
