/*
 * Names the parameters, finds them again by name, and turns one mapped number into one call on a
 * MappingTarget. Both controllers' mappings share these functions, which keep no state. A new
 * parameter needs an entry in allMappableParameters and a case in both switches.
 */
#include "Control/MappableParameter.h"

#include <cmath>

namespace tessaroy::control {

QString text(MappableParameter parameter)
{
    switch (parameter) {
    case MappableParameter::positionX: return QStringLiteral("Position X");
    case MappableParameter::positionY: return QStringLiteral("Position Y");
    case MappableParameter::sizeWidth: return QStringLiteral("Size Width");
    case MappableParameter::sizeHeight: return QStringLiteral("Size Height");
    case MappableParameter::scale: return QStringLiteral("Scale");
    case MappableParameter::rotation: return QStringLiteral("Rotation");
    case MappableParameter::opacity: return QStringLiteral("Opacity");
    case MappableParameter::preset: return QStringLiteral("Preset");
    }
    return {};
}

// Compares with each display text exactly, case included, so "Scale" is found and "scale" is not.
// Changing a display text also changes what is accepted here.
std::optional<MappableParameter> mappableParameter(const QString& text)
{
    for (MappableParameter parameter : allMappableParameters) {
        if (control::text(parameter) == text)
            return parameter;
    }
    return std::nullopt;
}

std::optional<qsizetype> presetIndex(float mapped, qsizetype count)
{
    // NaN and infinity must go first, since converting them to an integer is undefined.
    if (!std::isfinite(mapped))
        return std::nullopt;
    // With three presets, 2.9 selects index 2 and 3.0 selects none. -0.4 truncates to zero and
    // selects index 0, while -1 is refused. An empty list refuses every value.
    const float truncated = std::trunc(mapped);
    if (truncated < 0 || truncated >= static_cast<float>(count))
        return std::nullopt;
    return static_cast<qsizetype>(truncated);
}

bool applyParameterValue(MappingTarget& target, MappableParameter parameter, float value)
{
    const double widened = value;
    switch (parameter) {
    case MappableParameter::positionX:
        // The target takes both coordinates at once, so the other is read fresh from the current
        // mapping and written back unchanged.
        target.setPosition({widened, target.currentMapping().position.y()});
        return true;
    case MappableParameter::positionY:
        target.setPosition({target.currentMapping().position.x(), widened});
        return true;
    case MappableParameter::sizeWidth:
        target.setSize({widened, target.currentMapping().size.height()});
        return true;
    case MappableParameter::sizeHeight:
        target.setSize({target.currentMapping().size.width(), widened});
        return true;
    case MappableParameter::scale:
        target.setScale(widened);
        return true;
    case MappableParameter::rotation:
        target.setRotation(value);
        return true;
    case MappableParameter::opacity:
        target.setOpacity(value);
        return true;
    case MappableParameter::preset: {
        // One copy of the list serves both the range check and the lookup, so the index fits it.
        const QList<output::OutputMappingPreset> presets = target.presets();
        const std::optional<qsizetype> index = presetIndex(value, presets.size());
        if (!index)
            return false;
        target.applyPreset(presets.at(*index));
        return true;
    }
    }
    return false;
}

} // namespace tessaroy::control
