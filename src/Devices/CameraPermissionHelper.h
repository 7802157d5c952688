// Camera access as the console diagnostics report it. Linux asks no permission for cameras, so
// access is always granted here; a node that refuses to open shows up in the device checks.
// Stateless; any thread.
#pragma once

#include "Devices/AuthorizationStatus.h"

#include <qcoro/qcorotask.h>

namespace tessaroy::devices {

class CameraPermissionHelper {
public:
    CameraPermissionHelper() = delete;

    // Prints the state and answers whether the camera may be used.
    static QCoro::Task<bool> checkAndRequestCameraPermission();
    static AuthorizationStatus getCurrentPermissionStatus() { return AuthorizationStatus::authorized; }
    static bool isCameraPermissionGranted()
    {
        return getCurrentPermissionStatus() == AuthorizationStatus::authorized;
    }
};

} // namespace tessaroy::devices
