#include "Devices/CameraPermissionHelper.h"

#include "Platform/Log/Console.h"

namespace tessaroy::devices {

QCoro::Task<bool> CameraPermissionHelper::checkAndRequestCameraPermission()
{
    switch (getCurrentPermissionStatus()) {
    case AuthorizationStatus::notDetermined:
        platform::console(std::string_view("❓ Camera permission not determined - requesting..."));
        co_return true;
    case AuthorizationStatus::restricted:
        platform::console(std::string_view("⚠️ Camera permission restricted"));
        co_return false;
    case AuthorizationStatus::denied:
        platform::console(std::string_view("❌ Camera permission denied"));
        co_return false;
    case AuthorizationStatus::authorized:
        platform::console(std::string_view("✅ Camera permission already granted"));
        co_return true;
    }
    platform::console(std::string_view("❓ Unknown camera permission status"));
    co_return false;
}

} // namespace tessaroy::devices
