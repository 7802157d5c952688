/*
 * Maps a controller value linearly onto the output range.
 */
#include "Control/MIDI/MIDIParameterMapping.h"

namespace tessaroy::control {

float MIDIParameterMapping::scaled(quint8 value) const
{
    // For 0.1 to 3.0, value 0 gives 0.1, 127 gives 3.0 and 64 about 1.56.
    const float fraction = static_cast<float>(value) / 127.0F;
    const float span = outputRange.max - outputRange.min;
    const float offset = fraction * span;
    return outputRange.min + offset;
}

} // namespace tessaroy::control
