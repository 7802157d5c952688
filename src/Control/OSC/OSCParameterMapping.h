// One row of the OSC address table: the parameter an address sets and the linear scaling of the
// incoming float from the input range to the output range, in single precision with each step
// rounded and nothing clamped (the manager clamps).
#pragma once

#include "Control/MappableParameter.h"

#include <QString>

namespace tessaroy::control {

struct OSCParameterMapping {
    QString address;
    OSCMappableParameter parameter = OSCMappableParameter::positionX;
    OSCRange inputRange;
    OSCRange outputRange;

    float scaled(float value) const;
    friend bool operator==(const OSCParameterMapping&, const OSCParameterMapping&) = default;
};

} // namespace tessaroy::control
