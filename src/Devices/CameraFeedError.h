// Camera feed errors with their fixed texts; declared for callers, raised by nothing yet.
#pragma once

#include <string>

namespace tessaroy::devices {

enum class CameraFeedError { cannotAddInput, cannotAddOutput, deviceNotAvailable };

std::string errorDescription(CameraFeedError error);

} // namespace tessaroy::devices
