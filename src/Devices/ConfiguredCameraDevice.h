// What configuring a camera left it at: its active format and frame durations. A plain value.
#pragma once

#include "Devices/VideoFormatInfo.h"
#include "Platform/Time/MediaTime.h"

#include <string>

namespace tessaroy::devices {

struct ConfiguredCameraDevice {
    std::string deviceID;
    VideoFormatInfo activeFormat;
    platform::MediaTime activeVideoMinFrameDuration;
    platform::MediaTime activeVideoMaxFrameDuration;
};

} // namespace tessaroy::devices
