/*
 * Converts between the flat descriptor and `CameraDeviceInfo`, and hashes the descriptor over the
 * same fields its equality compares.
 */
#include "Devices/LegacyCameraDevice.h"

namespace tessaroy::devices {

LegacyCameraDevice LegacyCameraDevice::from(const CameraDeviceInfo& info)
{
    return {info.id, info.deviceID, info.displayName, info.localizedName, info.modelID, info.manufacturer,
        info.isConnected};
}

CameraDeviceInfo LegacyCameraDevice::asCameraDeviceInfo() const
{
    // Filled by position, so the order must match the members of `CameraDeviceInfo`; the empty
    // braces are the formats, which a round trip through this type loses.
    return {id, deviceID, displayName, localizedName, modelID, manufacturer, isConnected, {}};
}

} // namespace tessaroy::devices

std::size_t std::hash<tessaroy::devices::LegacyCameraDevice>::operator()(
    const tessaroy::devices::LegacyCameraDevice& device) const noexcept
{
    std::size_t seed = 0;
    // Mixes in the running seed, so the order of fields counts and equal texts in different fields
    // do not simply cancel out.
    auto combine
        = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); };
    for (const auto* text : {&device.id, &device.deviceID, &device.displayName, &device.localizedName,
             &device.modelID, &device.manufacturer})
        combine(std::hash<std::string> {}(*text));
    combine(std::hash<bool> {}(device.isConnected));
    return seed;
}
