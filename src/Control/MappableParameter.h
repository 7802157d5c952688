// The output-mapping parameters a MIDI or OSC mapping can drive, with their display texts, and how a
// mapped value is applied: one coordinate set with the other carried over from the current mapping,
// a preset chosen by the mapped value truncated toward zero.
#pragma once

#include "Control/MappingTarget.h"

#include <QString>

#include <array>
#include <optional>

namespace tessaroy::control {

enum class MappableParameter { positionX, positionY, sizeWidth, sizeHeight, scale, rotation, opacity, preset };

using MIDIMappableParameter = MappableParameter;
using OSCMappableParameter = MappableParameter;

// A range a mapping scales from or into; nothing requires `min` below `max`.
struct ValueRange {
    float min = 0;
    float max = 1;
    friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

using MIDIRange = ValueRange;
using OSCRange = ValueRange;

inline constexpr std::array allMappableParameters {MappableParameter::positionX, MappableParameter::positionY,
    MappableParameter::sizeWidth, MappableParameter::sizeHeight, MappableParameter::scale,
    MappableParameter::rotation, MappableParameter::opacity, MappableParameter::preset};

QString text(MappableParameter parameter);
std::optional<MappableParameter> mappableParameter(const QString& text);

// The preset index a mapped value selects in a list of `count`; none when not finite or outside.
std::optional<qsizetype> presetIndex(float mapped, qsizetype count);

// Makes the one call on `target` that the parameter names; false when a preset value selected none.
bool applyParameterValue(MappingTarget& target, MappableParameter parameter, float value);

} // namespace tessaroy::control
