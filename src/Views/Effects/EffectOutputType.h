// The bus an effects panel works on, in the order the selector shows them, with its name (shown as
// written) and its colour: yellow for preview, red for program. Plain value type; any thread.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QColor>
#include <QString>

#include <array>

namespace tessaroy::views {

enum class EffectOutputType { preview, program };

inline constexpr std::array<EffectOutputType, 2> allEffectOutputTypes {
    EffectOutputType::preview, EffectOutputType::program};

inline QString effectOutputName(EffectOutputType output)
{
    return output == EffectOutputType::preview ? QStringLiteral("Preview") : QStringLiteral("Program");
}

inline QColor effectOutputColor(EffectOutputType output)
{
    return output == EffectOutputType::preview ? TahoeDesign::Colors::preview : TahoeDesign::Colors::program;
}

} // namespace tessaroy::views
