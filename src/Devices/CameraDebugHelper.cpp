#include "Devices/CameraDebugHelper.h"

#include "Devices/CameraPermissionHelper.h"
#include "Devices/CameraSessionProbe.h"
#include "Platform/Log/Console.h"

namespace tessaroy::devices {

using platform::console;

namespace {

std::string flag(bool value)
{
    return value ? "true" : "false";
}

} // namespace

CameraDebugHelper::CameraDebugHelper(
    platform::CameraBackend& backend, platform::CameraCaptureHub& hub, platform::Scheduler& scheduler)
    : m_backend(backend)
    , m_hub(hub)
    , m_scheduler(scheduler)
{
}

void CameraDebugHelper::testCameraAccess()
{
    console(std::string_view("🧪 Testing camera access..."));
    const auto status = CameraPermissionHelper::getCurrentPermissionStatus();
    console("📹 Camera authorization status: " + std::to_string(int(status)));
    switch (status) {
    case AuthorizationStatus::notDetermined:
        console(std::string_view("❓ Camera access not determined - requesting permission..."));
        return;
    case AuthorizationStatus::restricted:
        console(std::string_view("⚠️ Camera access restricted"));
        return;
    case AuthorizationStatus::denied:
        console(std::string_view("❌ Camera access denied"));
        return;
    case AuthorizationStatus::authorized:
        console(std::string_view("✅ Camera access authorized"));
        listAvailableCameras();
        return;
    }
    console(std::string_view("❓ Unknown camera authorization status"));
}

void CameraDebugHelper::listAvailableCameras()
{
    console(std::string_view("🔍 Listing available cameras..."));
    const auto cameras = m_backend.cameras();
    console("📱 Found " + std::to_string(cameras.size()) + " camera devices:");
    int number = 0;
    for (const auto& camera : cameras) {
        console("   " + std::to_string(++number) + ". " + camera.name);
        console("      - Unique ID: " + camera.uniqueId);
        console("      - Model ID: " + camera.modelId);
        console(std::string_view("      - Device Type: Unknown"));
        console("      - Connected: " + flag(camera.isConnected));
        const auto input = CameraSessionProbe::createInput(m_backend, camera.uniqueId);
        // Our own capture holds the camera, so a stream of the probe's would find it busy anyway.
        const bool inUse = m_hub.isOpen(camera.uniqueId)
            || CameraSessionProbe::isBusyElsewhere(m_backend, camera.uniqueId);
        console("      - In use: " + flag(inUse));
        console("      - Active format: " + CameraSessionProbe::activeFormatText(m_backend, camera.uniqueId));
        console(CameraSessionProbe::inputLine(input));
    }
    console(std::string_view("\n🔍 Legacy device enumeration:"));
    console("📱 Found " + std::to_string(cameras.size()) + " video devices via legacy method:");
    number = 0;
    for (const auto& camera : cameras)
        console("   " + std::to_string(++number) + ". " + camera.name + " (ID: " + camera.uniqueId + ")");
}

QCoro::Task<void> CameraDebugHelper::testSimpleCameraCapture()
{
    console(std::string_view("🎬 Testing simple camera capture..."));
    const auto cameras = m_backend.cameras();
    if (cameras.empty()) {
        console(std::string_view("❌ No default camera device found"));
        co_return;
    }
    const auto camera = cameras.front();
    console("📹 Using camera: " + camera.name);
    if (m_hub.isOpen(camera.uniqueId)) {
        // Already streaming for the production: the test shares that capture.
    } else if (const auto input = CameraSessionProbe::createInput(m_backend, camera.uniqueId); !input) {
        console("❌ Camera capture test failed: " + platform::captureErrorText(input.error()));
        co_return;
    }
    console(std::string_view("✅ Added camera input"));
    console(std::string_view("🎬 Starting capture session..."));
    const auto result
        = co_await CameraSessionProbe::run(m_hub, camera.uniqueId, m_scheduler, std::chrono::seconds(2));
    if (result.framesReceived > 0) {
        console(std::string_view("✅ Capture session is running successfully!"));
        for (const auto& line : CameraSessionProbe::measurementLines(result, "   - "))
            console(line);
    } else if (result.startError) {
        console("❌ Capture session failed to start: " + platform::captureErrorText(*result.startError));
    } else {
        console(std::string_view("❌ Capture session started but no frame arrived"));
    }
    console(std::string_view("🛑 Test session stopped"));
}

} // namespace tessaroy::devices
