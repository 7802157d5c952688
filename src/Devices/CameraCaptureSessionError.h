// The capture session's own start failures, with the codes and texts its callers show.
#pragma once

#include <string>

namespace tessaroy::devices {

enum class CameraCaptureSessionError { cameraNotFound = -1, cannotAddInput = -2, cannotAddOutput = -3 };

std::string errorDescription(CameraCaptureSessionError error);

} // namespace tessaroy::devices
