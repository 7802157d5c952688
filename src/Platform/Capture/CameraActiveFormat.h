// The format and frame interval a camera will deliver in, as last set on it. A plain value.
#pragma once

#include "Platform/Capture/CameraFormatDescription.h"

namespace tessaroy::platform {

struct CameraActiveFormat {
    CameraFormatDescription format;
    CameraFormatDescription::FrameInterval frameInterval;
    bool operator==(const CameraActiveFormat&) const = default;
};

} // namespace tessaroy::platform
