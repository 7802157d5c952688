// The errors of the capture platform layer, with their fixed texts.
#pragma once

#include <string>

namespace tessaroy::platform {

enum class CaptureError {
    deviceNotFound,
    accessDenied,
    deviceBusy,
    unsupportedFormat,
    configurationFailed,
    deviceGone,
    ioFailed,
    corruptFrame,
};

std::string captureErrorText(CaptureError error);

// The error an open() failure with this errno stands for: EACCES is a refused access, EBUSY a
// camera that another program streams from.
CaptureError captureErrorFromErrno(int errorNumber);

} // namespace tessaroy::platform
