/*
 * Copies a platform camera description into the app's value, using the unique id and the name
 * twice each and converting the formats in their order.
 */
#include "Devices/CameraDeviceInfo.h"

namespace tessaroy::devices {

CameraDeviceInfo CameraDeviceInfo::from(const platform::CameraDeviceDescription& camera)
{
    CameraDeviceInfo info {camera.uniqueId, camera.uniqueId, camera.name, camera.name, camera.modelId,
        camera.manufacturer.value_or("Unknown"), camera.isConnected, {}};
    for (const auto& format : camera.formats)
        info.supportedFormats.push_back(VideoFormatInfo::from(format));
    return info;
}

} // namespace tessaroy::devices
