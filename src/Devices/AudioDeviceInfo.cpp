#include "Devices/AudioDeviceInfo.h"

namespace tessaroy::devices {

AudioDeviceInfo AudioDeviceInfo::from(const platform::AudioInputDescription& input)
{
    // The code is signed where it is defined, so a code with the top bit set prints negative.
    return {input.uniqueId, input.uniqueId, input.name, input.name, input.manufacturer.value_or("Unknown"),
        input.isConnected, true, std::to_string(int32_t(input.transportType))};
}

} // namespace tessaroy::devices
