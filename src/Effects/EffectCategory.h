// The groups of the effect palette, with the raw texts files and views use, an icon name and a tint.
// Plain value type; any thread.
#pragma once

#include "Platform/Json/RawValue.h"

#include <QColor>

#include <array>
#include <string_view>

namespace tessaroy::effects {

enum class EffectCategory {
    color,
    artistic,
    distortion,
    blur,
    stylize,
    transition,
    keying,
};

constexpr std::array<platform::RawValue<EffectCategory>, 7> rawValueTable(EffectCategory)
{
    return {{
        {EffectCategory::color, "Color"},
        {EffectCategory::artistic, "Artistic"},
        {EffectCategory::distortion, "Distortion"},
        {EffectCategory::blur, "Blur & Sharpen"},
        {EffectCategory::stylize, "Stylize"},
        {EffectCategory::transition, "Transition"},
        {EffectCategory::keying, "Keying"},
    }};
}

// Symbol name of the category, mapped to a theme icon by the views.
std::string_view categoryIcon(EffectCategory category);
QColor categoryColor(EffectCategory category);

} // namespace tessaroy::effects
