// One row of the MIDI table: under a controller number (or 128 + a note) the parameter it drives and
// the output range that the 7-bit value is scaled into, in single precision, unclamped.
#pragma once

#include "Control/MappableParameter.h"

namespace tessaroy::control {

struct MIDIParameterMapping {
    quint8 controlNumber = 0;
    MIDIMappableParameter parameter = MIDIMappableParameter::positionX;
    MIDIRange outputRange;

    float scaled(quint8 value) const;
    friend bool operator==(const MIDIParameterMapping&, const MIDIParameterMapping&) = default;
};

} // namespace tessaroy::control
