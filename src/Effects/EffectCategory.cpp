/*
 * Maps each effect category to a fixed icon name and a fixed tint through two switches without
 * shared state.
 */
#include "Effects/EffectCategory.h"

namespace tessaroy::effects {

std::string_view categoryIcon(EffectCategory category)
{
    // There is no default case, so compilers can warn when a new category lacks an icon. The views
    // point to string literals and never dangle.
    switch (category) {
    case EffectCategory::color:
        return "paintpalette";
    case EffectCategory::artistic:
        return "paintbrush";
    case EffectCategory::distortion:
        return "waveform.path";
    case EffectCategory::blur:
        return "camera.filters";
    case EffectCategory::stylize:
        return "sparkles";
    case EffectCategory::transition:
        return "arrow.left.arrow.right";
    case EffectCategory::keying:
        return "person.crop.rectangle";
    }
    // Reached only for a value that is no enumerator, such as one from a cast; the name is then
    // empty.
    return {};
}

QColor categoryColor(EffectCategory category)
{
    switch (category) {
    case EffectCategory::color:
        return QColor(255, 149, 0); // orange
    case EffectCategory::artistic:
        return QColor(175, 82, 222); // purple
    case EffectCategory::distortion:
        return QColor(0, 122, 255); // blue
    case EffectCategory::blur:
        return QColor(52, 199, 89); // green
    case EffectCategory::stylize:
        return QColor(255, 45, 85); // pink
    case EffectCategory::transition:
        return QColor(88, 86, 214); // indigo
    case EffectCategory::keying:
        return QColor(48, 176, 199); // teal
    }
    // A default-made `QColor` is invalid, which callers can test with `isValid()`.
    return {};
}

} // namespace tessaroy::effects
