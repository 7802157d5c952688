/*
 * Scales linearly: with input 0 to 1 and output -100 to 100, 0.75 gives an output offset of 150
 * and returns 50.
 */
#include "Control/OSC/OSCParameterMapping.h"

namespace tessaroy::control {

float OSCParameterMapping::scaled(float value) const
{
    const float offset = value - inputRange.min;
    const float inputSpan = inputRange.max - inputRange.min;
    const float fraction = offset / inputSpan;
    const float outputOffset = fraction * (outputRange.max - outputRange.min);
    return outputRange.min + outputOffset;
}

} // namespace tessaroy::control
