// Whether the app may use a kind of capture device, by the numbers the diagnostics print.
#pragma once

namespace tessaroy::devices {

enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };

} // namespace tessaroy::devices
